"""The house's scripted scares (`Scares/...`): hidden trigger volumes where a player walks.

- `ScareTrigger` volumes, each with its scare (inactive until the player first walks in, then the
  volume is gone): a sound from a spot in the room, and for some a shape seen for a moment.
- Flying objects: a `ScareTrigger` starts the flight (the object's own clip, played when it is
  switched on); the object carries `HitFlyMom`, so meeting the player shakes the camera once and
  it vanishes. A flight that misses ends on the floor.
- A sack swinging on its rope in the cellar carries `FlyHit`: it shakes the camera every time
  the player walks into it, and stays.

Places are world coordinates (metres), floors at y = -3.1, 0 and 3.1.
"""
import math

from . import furnish, output
from .common import comp, obj
from .sounds import Lcg, env_noise, mix, normalise, wav_bytes

SHAKE = "Player/Head/CameraPivot"  # the camera pivot's player holds the clip "Shake"
GROUND, UPPER, BASEMENT = 0.0, 3.1, -3.1

# name: (trigger centre, trigger size, sound, where the sound comes from, what is seen or None).
# Each volume fills the way a player takes (a doorway's inside, a flight's end), floor to head.
SCARES = {
    # At the top of the main stairs: a whisper, and a figure at the landing's far end that is gone
    # the moment it is seen.
    "LandingWhisper": ((0.95, UPPER + 1.0, 3.3), (1.1, 2.0, 0.8), "sounds/house/scares/whisper.wav",
                       (0.0, UPPER + 1.6, -6.8), ("shadow", (0.0, UPPER, -7.2), 180, 0.9)),
    # At the foot of the cellar stairs: three heavy knocks on the boiler room's door.
    "CellarKnocks": ((-9.6, BASEMENT + 1.0, 7.25), (0.9, 2.0, 1.2), "sounds/house/scares/knocks.wav",
                     (-10.75, BASEMENT + 1.2, 2.3), None),
    # Just inside the nursery: the music box in the loft bed plays a few wrong notes.
    "NurseryMusicBox": ((-2.3, UPPER + 1.0, -5.5), (0.7, 2.0, 1.0), "sounds/house/scares/music-box.wav",
                        (-4.4, UPPER + 1.4, -5.8), None),
    # Just inside the guest bedroom from the parlour: something slow breathes under the high bed.
    "GuestBedBreath": ((8.3, GROUND + 1.0, 5.0), (0.7, 2.0, 1.0), "sounds/house/scares/breath.wav",
                       (11.5, GROUND + 0.4, 6.0), None),
}

# Flying objects: (trigger centre, trigger size, path keys (seconds, x, y, z), model, sound of the
# throw). The path crosses where a player stands a step past the trigger.
FLYING = {
    # In the library, from the living room: a book leaves the shelf by the north wall for the
    # reader's head.
    "LibraryBook": ((-8.3, GROUND + 1.0, -5.5), (0.7, 2.0, 1.0),
                    [(0.0, -11.8, 1.75, -3.45), (0.25, -10.6, 1.7, -4.6), (0.55, -8.9, 1.55, -5.45),
                     (0.8, -7.9, 0.08, -5.7)], "book", "sounds/house/scares/whoosh.wav"),
    # In the kitchen, from the hall: a plate off the dresser.
    "KitchenPlate": ((-2.3, GROUND + 1.0, 5.0), (0.7, 2.0, 1.0),
                     [(0.0, -5.5, 1.6, 7.6), (0.3, -4.2, 1.6, 6.1), (0.6, -2.9, 1.5, 5.0),
                      (0.85, -2.2, 0.03, 4.6)], "plate", "sounds/house/scares/whoosh.wav"),
}

# The swinging sack: (rope's anchor under the ceiling, rope length, swing in degrees, period).
SACK = ((-6.0, BASEMENT + 2.75, 4.6), 1.3, 38, 2.6)


def _clip_path(name):
    return "anim/scares/%s.json" % name


def flight_clip(name, keys):
    return {"name": "Fly", "wrap": "once", "length": keys[-1][0],
            "curves": [{"property": "position", "keys": [[round(t, 3), x, y, z] for t, x, y, z in keys]},
                       {"property": "rotation",
                        "keys": [[round(t, 3), 0, round(720 * t / keys[-1][0]), 0] for t, *_ in keys]}]}


def swing_clip():
    _, _, angle, period = SACK
    steps = 8
    keys = [[round(period * i / steps, 3), round(angle * math.sin(2 * math.pi * i / steps), 2), 0, 0]
            for i in range(steps + 1)]
    return {"name": "Swing", "wrap": "loop", "length": period, "curves": [{"property": "rotation", "keys": keys}]}


# -- sounds (mono, 22 kHz, a few seconds) ------------------------------------------------------

def snd_whisper(rate=22050, seconds=1.6):
    """Breathy noise shaped into four syllables, high-passed: a voice too low to make out."""
    rnd, lp, hp_prev, out = Lcg(401), 0.0, 0.0, []
    for i in range(int(rate * seconds)):
        t = i / rate
        x = rnd.next()
        lp += (x - lp) * 0.35
        hp = lp - hp_prev
        hp_prev = lp
        syll = max(0.0, math.sin(math.pi * (t * 4.2 % 1.0))) ** 1.5 * (1 - t / seconds * 0.6)
        out.append(hp * syll * (0.7 + 0.3 * math.sin(2 * math.pi * 180 * t)))
    return normalise(out, 0.7)


def snd_knocks(rate=22050):
    rnd = Lcg(411)
    n = int(rate * 1.9)
    knocks = []
    for k, t0 in enumerate((0.0, 0.5, 1.0)):
        body = [math.sin(2 * math.pi * (75 - 8 * k) * max(0.0, i / rate - t0)) * math.exp(-max(0.0, i / rate - t0) * 11)
                if i / rate >= t0 else 0.0 for i in range(n)]
        knocks += [body, env_noise(rnd, n, rate, 900, 16, 0.6, t0)]
    return normalise(mix(*knocks), 0.9)


def snd_music_box(rate=22050):
    """A few plucked notes of a lullaby, each a quarter tone flat and slowing, the last cut off."""
    notes = [(0.0, 988.0), (0.32, 1175.0), (0.68, 1109.0), (1.1, 880.0), (1.6, 932.0)]
    n = int(rate * 2.3)
    out = [0.0] * n
    for k, (t0, f) in enumerate(notes):
        f *= 2 ** (-0.5 / 12)
        decay = 3.5 if k < len(notes) - 1 else 14
        for i in range(int(t0 * rate), n):
            t = i / rate - t0
            out[i] += math.exp(-t * decay) * (math.sin(2 * math.pi * f * t) + 0.3 * math.sin(2 * math.pi * 2.01 * f * t))
    return normalise(out, 0.55)


def snd_breath(rate=22050, seconds=3.2):
    """Two slow, wet breaths: low noise swelling in and out."""
    rnd, lp, out = Lcg(421), 0.0, []
    for i in range(int(rate * seconds)):
        t = i / rate
        lp += (rnd.next() - lp) * 0.06
        phase = (t % 1.6) / 1.6
        env = math.sin(math.pi * phase) ** 2 * (1.0 if phase < 0.55 else 0.6)
        out.append(lp * env + 0.05 * math.sin(2 * math.pi * 95 * t) * env)
    return normalise(out, 0.6)


def snd_whoosh(rate=22050, seconds=0.7):
    rnd, lp, out = Lcg(431), 0.0, []
    for i in range(int(rate * seconds)):
        t = i / rate
        k = 0.05 + 0.4 * math.sin(math.pi * t / seconds)
        lp += (rnd.next() - lp) * k
        out.append(lp * math.sin(math.pi * t / seconds) ** 2)
    return normalise(out, 0.6)


# path: (writer, sample rate); each file under 90 kB.
SOUNDS = {
    "sounds/house/scares/whisper.wav": (snd_whisper, 22050),
    "sounds/house/scares/knocks.wav": (snd_knocks, 22050),
    "sounds/house/scares/music-box.wav": (lambda: snd_music_box(11025), 11025),
    "sounds/house/scares/breath.wav": (lambda: snd_breath(11025), 11025),
    "sounds/house/scares/whoosh.wav": (snd_whoosh, 22050),
}


def _trigger(name, centre, size, scare_path):
    return obj(name, position=centre, layer="Default", components=[
        comp("BoxShape", size=list(size), isTrigger=True), comp("ScareTrigger", Scare=scare_path)])


def _voice(clip, at, rng=(1.5, 16)):
    return obj("Sound", position=at, components=[
        comp("AudioSource", clip=clip, playOnEnable=True, volume=0.9, spatialBlend=1,
             minDistance=rng[0], maxDistance=rng[1])])


def _shadow(h, at, yaw, seconds):
    """A tall dark shape that stands for a moment, then is gone."""
    x, y, z = at
    figure = furnish.placed("shadow-figure", (0, 0, 0), name="Figure")
    figure.pop("static", None)
    return obj("Shadow", position=(x, y, z), rotation=(0, yaw, 0),
               components=[comp("DestroySelf", DestroyTimer=seconds)], children=[figure])


def _drawn(model):
    """A moving object's model (not static: it flies or swings with its parent)."""
    o = furnish.placed(model, (0, 0, 0), name="Model")
    o.pop("static", None)
    return o


def objects(h):
    for path, (make, rate) in SOUNDS.items():
        h.a.add(path, wav_bytes(make(), rate))
    kids = []
    for name, (centre, size, clip, at, seen) in SCARES.items():
        shown = [_voice(clip, at)]
        if seen:
            _, pos, yaw, secs = seen
            shown.append(_shadow(h, pos, yaw, secs))
        kids += [_trigger(name + "Trigger", centre, size, "Scares/" + name),
                 obj(name, active=False, children=shown)]
    for name, (centre, size, keys, model, clip) in FLYING.items():
        h.a.add(_clip_path(name), output.clip_text(flight_clip(name, keys)))
        _, x, y, z = keys[0]
        thing = obj(name, position=(x, y, z), active=False, components=[
            comp("SphereShape", radius=0.3, isTrigger=True),
            comp("PhysicsBody", isKinematic=True, useGravity=False),
            comp("HitFlyMom", CameraShake=SHAKE),
            comp("AnimationPlayer", clips=[_clip_path(name)], defaultClip="Fly", playAutomatically=True),
            comp("AudioSource", clip=clip, playOnEnable=True, volume=0.8, spatialBlend=1, minDistance=1, maxDistance=10)],
            children=[_drawn(model)])
        kids += [_trigger(name + "Trigger", centre, size, "Scares/" + name), thing]
    (ax, ay, az), rope, _, _ = SACK
    h.a.add(_clip_path("Sack"), output.clip_text(swing_clip()))
    sack = obj("Sack", position=(ax, ay, az), components=[
        comp("AnimationPlayer", clips=[_clip_path("Sack")], defaultClip="Swing", playAutomatically=True)],
        children=[
            h.shape("Rope", "cylinder", (0, -rope / 2, 0), [0.02, rope / 2, 0.02], "fabric", static=False),
            obj("Bag", position=(0, -rope - 0.25, 0), components=[
                comp("SphereShape", radius=0.3, isTrigger=True),
                comp("PhysicsBody", isKinematic=True, useGravity=False),
                comp("FlyHit", CameraShake=SHAKE, hitName="Shake")],
                children=[dict(_drawn("sack"), position=[0, -0.3, 0])])])
    kids.append(sack)
    return [obj("Scares", children=kids)]

