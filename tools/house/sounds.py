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


SOUNDS = {
    "sounds/house/body-fall.wav": lambda: wav_bytes(snd_thud(), 22050),
    "sounds/house/house-drone.wav": lambda: wav_bytes(snd_drone(), 11025),
    "sounds/house/apparition.wav": lambda: wav_bytes(snd_drone(seconds=2.0, base=110.0, seed=3, whisper=0.5), 11025),
}
