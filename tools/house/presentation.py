"""Level setup and presentation: the item spawner, nightmare objects, the chase music, culling
and the small scene behaviours. The placement/presentation developer owns this file.

The scene writer calls:
  room_objects(h, room)  objects inside a room (`House/<room>/...`), after its furniture
  objects(h)             top-level objects of the scene (`Spawner`, `Music`, ...)
"""


def room_objects(h, room):
    return []


def objects(h):
    return []
