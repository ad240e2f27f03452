"""The enemies: Mom, Baby, Vorna and Thaelis (figures and brains) and their points. The enemies
developer owns this file.

The scene writer calls:
  objects(h)     the `Enemies` root and everything under it (`Enemies/<name>`)
  ui_widgets(h)  widgets on the `UI` canvas (the apparition's stare overlay)
"""
from .common import comp, obj


def objects(h):
    mom = h.figure("Mom", (-6.4, 0, 4.2), 1.85, 120, [comp("EnemyAI")])
    baby = h.figure("Baby", (-6.0, 0, -5.0), 1.1, 45, [comp("EnemyAI")])
    vorna = obj("VornaParent", active=False, children=[
        h.figure("Vorna", (7.0, 0, 5.3), 2.0, -135, [comp("EnemyAIVorna", HearObject="Enemies/VornaHearMark")])])
    # The apparition waits out of sight, outside the house, until she is sent near the player.
    thaelis = h.figure("Thaelis", (11.0, 0, 0.0), 1.75, -90, [
        comp("PhysicsBody", isKinematic=True, useGravity=False)])
    return obj("Enemies", children=[mom, baby, vorna, thaelis, obj("VornaHearMark")])


def ui_widgets(h):
    # Shown while the player looks at the apparition.
    return [obj("ThaelisStare", active=False, components=[
        h.rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1)),
        comp("Image", color=[0.3, 0.35, 0.5, 0.12], raycastTarget=False)])]
