"""The house's sounds: seeded noise and partials written as small mono WAV files."""
import io
import math
import struct
import wave


def wav_bytes(samples, rate):
    buf = io.BytesIO()
    with wave.open(buf, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, int(round(s * 32767))))) for s in samples))
    return buf.getvalue()


class Lcg:
    """A tiny seeded noise source, so the sounds come out the same on every machine."""

    def __init__(self, seed):
        self.s = seed & 0xFFFFFFFF

    def next(self):
        self.s = (self.s * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.s / 2147483648.0 - 1.0


def snd_thud(rate=22050):
    n = int(rate * 0.45)
    rnd, lp, out = Lcg(5), 0.0, []
    for i in range(n):
        t = i / rate
        lp += (rnd.next() - lp) * 0.08
        body = math.sin(2 * math.pi * (70 - 30 * t) * t) * math.exp(-t * 9)
        out.append(0.7 * body + 0.5 * lp * math.exp(-t * 25))
    return out


def snd_drone(rate=11025, seconds=3.0, base=55.0, seed=9, whisper=0.0):
    """A loop that joins seamlessly: every partial has a whole number of cycles."""
    n = int(rate * seconds)
    rnd, lp, out = Lcg(seed), 0.0, []
    partials = [(base, 0.45), (base * 1.5, 0.2), (base * 2.02, 0.12), (base * 3.0, 0.06)]
    cycles = [(round(f * seconds) / seconds, a) for f, a in partials]
    for i in range(n):
        t = i / rate
        s = sum(a * math.sin(2 * math.pi * f * t) for f, a in cycles)
        s *= 0.75 + 0.25 * math.sin(2 * math.pi * t / seconds)
        lp += (rnd.next() - lp) * 0.05
        out.append(0.55 * s + whisper * lp)
    # Cross-fade the noise seam over 50 ms.
    fade = int(rate * 0.05)
    for i in range(fade):
        k = i / fade
        out[i] = out[i] * k + out[n - fade + i] * (1 - k) if whisper else out[i]
    return out


def snd_creak(rate=11025, seconds=0.9, up=True, seed=21):
    """A door's hinge: a rough tone sliding in pitch over filtered noise."""
    n = int(rate * seconds)
    rnd, lp, ph, out = Lcg(seed), 0.0, 0.0, []
    for i in range(n):
        t = i / seconds / rate
        f = (180 + 260 * t) if up else (420 - 240 * t)
        ph += 2 * math.pi * f / rate
        lp += (rnd.next() - lp) * 0.12
        env = math.sin(math.pi * t) ** 0.6
        out.append(env * (0.35 * math.copysign(abs(math.sin(ph)) ** 0.5, math.sin(ph)) + 0.25 * lp))
    return out


def snd_clicks(rate=11025, times=(0.0, 0.1, 0.2, 0.3), seconds=0.45, seed=33, pitch=900.0, decay=60.0):
    """Short metallic clicks: a locked door's rattle, a trap's jaws."""
    n = int(rate * seconds)
    rnd, out = Lcg(seed), [0.0] * n
    for k, t0 in enumerate(times):
        s0 = int(t0 * rate)
        for i in range(s0, min(n, s0 + int(rate * 0.08))):
            t = (i - s0) / rate
            out[i] += (0.6 * math.sin(2 * math.pi * pitch * (1 + 0.1 * k) * t) + 0.4 * rnd.next()) * math.exp(-t * decay)
    return [max(-0.95, min(0.95, v)) for v in out]


def snd_chime(rate=11025, base=660.0, seconds=0.5):
    """Picking something up: two soft bell partials."""
    n = int(rate * seconds)
    return [(0.35 * math.sin(2 * math.pi * base * i / rate) + 0.2 * math.sin(2 * math.pi * base * 1.5 * i / rate))
            * math.exp(-i / rate * 7) for i in range(n)]


# ---------------------------------------------------------------------------------------------
# The menu, intro and end: seeded partials and noise, 8 kHz mono, loops with whole cycles.
# ---------------------------------------------------------------------------------------------

RATE = 8000


def snd_theme(seconds=6.0, notes=(110.0, 130.81, 98.0, 116.54), seed=21, hiss=0.04):
    """A slow music-box figure over a low drone: one note per beat, every partial looping whole."""
    n = int(RATE * seconds)
    rnd, lp, out = Lcg(seed), 0.0, []
    beat = seconds / len(notes)
    drone = round(55.0 * seconds) / seconds
    for i in range(n):
        t = i / RATE
        k = int(t / beat)
        tb = t - k * beat
        f = notes[k] * 2
        bell = math.sin(2 * math.pi * f * tb) * math.exp(-tb * 2.2) + 0.3 * math.sin(2 * math.pi * f * 2.01 * tb) * \
            math.exp(-tb * 4)
        low = math.sin(2 * math.pi * drone * t) * (0.6 + 0.4 * math.sin(2 * math.pi * t / seconds))
        lp += (rnd.next() - lp) * 0.04
        out.append(0.28 * bell + 0.22 * low + hiss * lp)
    return out


def snd_intro(seconds=4.0):
    """A dark swell: a low fifth breathing under wind."""
    n = int(RATE * seconds)
    rnd, lp, out = Lcg(33), 0.0, []
    f1, f2 = round(41.2 * seconds) / seconds, round(61.8 * seconds) / seconds
    for i in range(n):
        t = i / RATE
        swell = 0.55 + 0.45 * math.sin(2 * math.pi * t / seconds - math.pi / 2)
        lp += (rnd.next() - lp) * 0.02
        out.append(swell * (0.3 * math.sin(2 * math.pi * f1 * t) + 0.2 * math.sin(2 * math.pi * f2 * t)) + 0.35 * lp)
    return out


def snd_click():
    n = int(RATE * 0.06)
    rnd, out = Lcg(8), []
    for i in range(n):
        t = i / RATE
        out.append((0.5 * math.sin(2 * math.pi * 1400 * t) + 0.3 * rnd.next()) * math.exp(-t * 90))
    return out


SOUNDS = {
    "sounds/items/door-open.wav": lambda: wav_bytes(snd_creak(), 11025),
    "sounds/items/door-close.wav": lambda: wav_bytes(snd_creak(seconds=0.7, up=False, seed=22)
                                                     + [0.8 * v for v in snd_thud(11025)], 11025),
    "sounds/items/door-locked.wav": lambda: wav_bytes(snd_clicks(), 11025),
    "sounds/items/pick-key.wav": lambda: wav_bytes(snd_chime(base=880.0, seconds=0.4), 11025),
    "sounds/items/pick-book.wav": lambda: wav_bytes(snd_chime(base=440.0, seconds=0.6), 11025),
    "sounds/items/trap-snap.wav": lambda: wav_bytes(snd_clicks(times=(0.0, 0.03), seconds=0.5, seed=7, pitch=1400.0,
                                                               decay=25.0), 11025),
    "sounds/house/body-fall.wav": lambda: wav_bytes(snd_thud(), 22050),
    "sounds/house/house-drone.wav": lambda: wav_bytes(snd_drone(), 11025),
    "sounds/house/apparition.wav": lambda: wav_bytes(snd_drone(seconds=2.0, base=110.0, seed=3, whisper=0.5), 11025),
    "sounds/menu/menu-theme.wav": lambda: wav_bytes(snd_theme(), RATE),
    "sounds/menu/menu-theme-nightmare.wav": lambda: wav_bytes(snd_theme(notes=(55.0, 58.27, 51.91, 49.0), seed=13,
                                                                        hiss=0.12), RATE),
    "sounds/menu/end-theme.wav": lambda: wav_bytes(snd_theme(notes=(146.83, 130.81, 110.0, 98.0), seed=5, hiss=0.02),
                                                   RATE),
    "sounds/menu/intro.wav": lambda: wav_bytes(snd_intro(), RATE),
    "sounds/menu/click.wav": lambda: wav_bytes(snd_click(), RATE),
}


def env_noise(rnd, n, rate, cutoff, decay, gain=1.0, t0=0.0):
    """Filtered noise with an exponential decay: the body of knocks, steps and rattles."""
    lp, out = 0.0, []
    k = min(1.0, cutoff / rate * 6.28)
    for i in range(n):
        t = i / rate
        lp += (rnd.next() - lp) * k
        out.append(gain * lp * math.exp(-max(0.0, t - t0) * decay) if t >= t0 else 0.0)
    return out


def mix(*tracks):
    n = max(len(t) for t in tracks)
    return [sum(t[i] for t in tracks if i < len(t)) for i in range(n)]


def normalise(samples, peak=0.8):
    m = max(1e-9, max(abs(s) for s in samples))
    return [s * peak / m for s in samples]


def snd_groan(rate=22050, seconds=0.9, f0=180.0, f1=120.0, seed=21):
    """A floorboard or beam groaning: a rough tone whose pitch wanders, pulsed like stick-slip."""
    n = int(rate * seconds)
    rnd, out, phase = Lcg(seed), [], 0.0
    for i in range(n):
        t = i / rate
        f = f0 + (f1 - f0) * t / seconds + 12 * math.sin(2 * math.pi * 3.1 * t)
        phase += f / rate
        pulse = 0.5 + 0.5 * math.sin(2 * math.pi * 23 * t + 2 * math.sin(2 * math.pi * 5 * t))
        tone = (phase % 1.0) * 2 - 1
        env = math.sin(math.pi * t / seconds) ** 0.7
        out.append(env * (0.6 * tone * pulse + 0.15 * rnd.next()))
    return normalise(out, 0.6)


def snd_step(surface, variant, rate=22050):
    """One footstep: a low thump and a surface texture (wood knocks, carpet thuds, tile clicks)."""
    rnd = Lcg(100 + variant * 7 + {"wood": 0, "carpet": 1, "tile": 2}[surface] * 31)
    n = int(rate * 0.22)
    low = {"wood": 110, "carpet": 70, "tile": 140}[surface] * (1 + 0.06 * variant)
    thump = [math.sin(2 * math.pi * low * i / rate) * math.exp(-i / rate * 38) for i in range(n)]
    if surface == "wood":
        tex = env_noise(rnd, n, rate, 2500, 45, 0.9)
        tex = mix(tex, [0.25 * math.sin(2 * math.pi * 420 * i / rate) * math.exp(-i / rate * 30) for i in range(n)])
    elif surface == "carpet":
        tex = env_noise(rnd, n, rate, 700, 28, 0.8)
    else:
        tex = mix(env_noise(rnd, n, rate, 6000, 70, 0.8),
                  [0.3 * math.sin(2 * math.pi * 2100 * i / rate) * math.exp(-i / rate * 60) for i in range(n)])
    return normalise(mix(thump, tex), 0.55 if surface == "carpet" else 0.7)


def snd_settle(variant, rate=22050):
    """The house settling: a distant knock, a slow creak or a ticking pipe."""
    rnd = Lcg(300 + variant)
    if variant == 0:
        n = int(rate * 1.2)
        knock = [math.sin(2 * math.pi * 60 * i / rate) * math.exp(-i / rate * 6) for i in range(n)]
        return normalise(mix(knock, env_noise(rnd, n, rate, 400, 5, 0.5)), 0.5)
    if variant == 1:
        return normalise(snd_groan(rate, 1.6, 140, 95, 301), 0.45)
    n = int(rate * 1.4)
    ticks = [env_noise(rnd, n, rate, 3000, 80, 1.0, t0) for t0 in (0.0, 0.31, 0.58, 0.8, 1.1)]
    return normalise(mix(*ticks), 0.35)


STEP_SURFACES = ["wood", "carpet", "tile"]
SOUNDS.update({
    "sounds/house/creak.wav": lambda: wav_bytes(snd_groan(seconds=1.3, f0=150, f1=105, seed=27), 22050),
    "sounds/house/drone-basement.wav": lambda: wav_bytes(snd_drone(seconds=4.0, base=41.0, seed=12, whisper=0.15), 11025),
    "sounds/house/drone-ground.wav": lambda: wav_bytes(snd_drone(seconds=4.0, base=55.0, seed=13, whisper=0.05), 11025),
    "sounds/house/drone-upper.wav": lambda: wav_bytes(snd_drone(seconds=4.0, base=73.0, seed=14, whisper=0.1), 11025),
})
for _s in STEP_SURFACES:
    for _v in range(3):
        SOUNDS["sounds/house/step-%s-%d.wav" % (_s, _v + 1)] = (lambda s=_s, v=_v: wav_bytes(snd_step(s, v), 22050))
for _v in range(3):
    SOUNDS["sounds/house/settle-%d.wav" % (_v + 1)] = (lambda v=_v: wav_bytes(snd_settle(v), 22050))
