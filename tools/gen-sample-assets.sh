#!/bin/sh
# Regenerates the small sample sounds and animation clips under assets/samples.
# Needs sox (with Ogg Vorbis support). Output is repeatable (-R: no random dither).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/assets/samples"
mkdir -p "$out/sounds" "$out/anim"

# A low drone whose tones complete whole cycles in 0.4 s, so the loop has no seam.
sox -R -n -r 11025 -c 1 -b 16 "$out/sounds/hum-loop.wav" \
    synth 0.4 sine 55 sine 110 sine 165 remix - gain -n -9
sox -R "$out/sounds/hum-loop.wav" -C 0 "$out/sounds/hum-loop.ogg"

# A short click for widgets.
sox -R -n -r 11025 -c 1 -b 16 "$out/sounds/click.wav" \
    synth 0.04 square 1800 fade t 0 0.04 0.035 gain -n -6

# A door creak: a slowly bending pitch, damped.
sox -R -n -r 8000 -c 1 -b 16 "$out/sounds/door-creak.wav" \
    synth 0.6 sawtooth 180-120 gain -6 tremolo 22 60 lowpass 1400 fade t 0.02 0.6 0.2 gain -n -8

# A door swinging open and shut on its hinge, forever (the sample scene's animated object).
cat > "$out/anim/door-swing.json" <<'JSON'
{
  "name": "DoorSwing",
  "wrap": "loop",
  "length": 3.0,
  "curves": [
    {"path": "Hinge", "property": "rotation",
     "keys": [[0, 0, 0, 0], [1.2, 0, 95, 0], [1.5, 0, 95, 0], [2.7, 0, 0, 0], [3.0, 0, 0, 0]]}
  ],
  "events": [{"time": 0.0, "method": "Creak"}, {"time": 1.5, "method": "Creak"}]
}
JSON

# Opening once; the event marks the end of the movement.
cat > "$out/anim/door-open.json" <<'JSON'
{
  "name": "DoorOpen",
  "wrap": "once",
  "length": 1.0,
  "curves": [
    {"path": "Hinge", "property": "rotation", "keys": [[0, 0, 0, 0], [1.0, 0, 90, 0]]}
  ],
  "events": [{"time": 1.0, "method": "Opened"}]
}
JSON

# A crouch: lowers a controller's height and centre, and the camera with it.
cat > "$out/anim/crouch.json" <<'JSON'
{
  "name": "Crouch",
  "wrap": "clamp",
  "length": 0.2,
  "curves": [
    {"property": "CharacterMover.height", "keys": [[0, 1.8], [0.2, 1.0]]},
    {"property": "CharacterMover.center", "keys": [[0, 0, 0.9, 0], [0.2, 0, 0.5, 0]]},
    {"path": "Camera", "property": "position", "keys": [[0, 0, 1.6, 0], [0.2, 0, 0.8, 0]]}
  ]
}
JSON
ls -l "$out/sounds" "$out/anim"
