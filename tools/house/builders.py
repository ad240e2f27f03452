"""Builders for scene pieces every area uses: boxes and shapes with materials and colliders,
furniture, lamps, placeholder figures and screen widgets. Every method returns a plain scene
object (a dict); `House.a` is the asset collection that hands out material files."""
from .common import comp, obj
from .layout import WALL_H


class House:
    def __init__(self, assets):
        self.a = assets

    def box(self, name, center, size, material, layer="Walls", collider=True, rotation=None, tag=None,
            static=True, shadows=True, tile=None, children=None, extra=None):
        """A cube scaled to `size`, rendered with `material` and (optionally) a box collider.
        `tile` names the face size the material tiles for (default: its largest two sides)."""
        sx, sy, sz = size
        if tile is None:
            dims = sorted([sx, sy, sz], reverse=True)
            tile = (dims[0], dims[1])
        comps = [comp("MeshHolder", mesh="primitive:cube"),
                 comp("MeshDrawer", materials=[self.a.material(material, tile)], **({} if shadows else {"castShadows": False}))]
        if collider:
            comps.append(comp("BoxShape"))
        comps += extra or []
        return obj(name, position=center, rotation=rotation, scale=[sx, sy, sz], components=comps,
                   layer=layer if collider else None, static=static, tag=tag, children=children)

    def shape(self, name, mesh, center, scale, material, rotation=None, collider=None, layer=None, shadows=True,
              extra=None, children=None, static=True):
        comps = [comp("MeshHolder", mesh="primitive:" + mesh),
                 comp("MeshDrawer", materials=[self.a.material(material)], **({} if shadows else {"castShadows": False}))]
        if collider:
            comps.append(comp("BoxShape") if collider is True else collider)
        comps += extra or []
        return obj(name, position=center, rotation=rotation, scale=scale, components=comps, layer=layer,
                   static=static, children=children)

    def lamp(self, name, pos, color, intensity, rng, bulb="bulb-warm", shade=True, shadows=False):
        """A ceiling bulb under a small shade, lighting its room."""
        children = [self.shape("Bulb", "sphere", (0, 0, 0), 0.12, bulb, shadows=False)]
        if shade:
            # The shade is lit from inside: an unlit warm glow, not a black disc over the bulb.
            children.append(self.shape("Shade", "cylinder", (0, 0.12, 0), [0.34, 0.07, 0.34], "shade-glow", shadows=False))
            children.append(self.shape("Cord", "cylinder", (0, (WALL_H - pos[1]) / 2 + 0.1, 0),
                                       [0.015, max(0.05, (WALL_H - pos[1]) / 2), 0.015], "figure", shadows=False))
        return obj(name, position=pos, components=[
            comp("Light", lightType="Point", color=color, intensity=intensity, range=rng, shadows=shadows)],
            children=children)

    # -- furniture --------------------------------------------------------------------------

    def table(self, name, center, w, d, h, material="wood", yaw=0, layer="Furniture"):
        top = 0.05
        leg = 0.06
        kids = [self.box("Top", (0, h - top / 2, 0), (w, top, d), material, layer=layer, static=True)]
        for i, (sx, sz) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)]):
            kids.append(self.box("Leg%d" % (i + 1), (sx * (w / 2 - leg), (h - top) / 2, sz * (d / 2 - leg)),
                                 (leg, h - top, leg), material, layer=layer))
        return obj(name, position=center, rotation=(0, yaw, 0), static=True, children=kids)

    def chair(self, name, center, yaw, material="wood"):
        seat = 0.45
        kids = [self.box("Seat", (0, seat, 0), (0.42, 0.05, 0.42), material, layer="Furniture"),
                self.box("Back", (0, seat + 0.28, -0.19), (0.42, 0.5, 0.04), material, layer="Furniture")]
        for i, (sx, sz) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)]):
            kids.append(self.box("Leg%d" % (i + 1), (sx * 0.18, seat / 2, sz * 0.18), (0.04, seat, 0.04), material,
                                 layer="Furniture", collider=False))
        return obj(name, position=center, rotation=(0, yaw, 0), static=True, children=kids)

    def cabinet(self, name, center, size, material="darkwood", yaw=0, top=None):
        w, h, d = size
        kids = [self.box("Body", (0, h / 2, 0), (w, h, d), material, layer="Furniture")]
        if top:
            kids.append(self.box("Top", (0, h + 0.02, 0), (w + 0.04, 0.04, d + 0.04), top, layer="Furniture"))
        return obj(name, position=center, rotation=(0, yaw, 0), static=True, children=kids)

    def bed(self, name, center, yaw, w=1.6, l=2.0, sheets="sheets"):
        """A low double bed: no room to hide under it."""
        kids = [self.box("Frame", (0, 0.2, 0), (w, 0.3, l), "darkwood", layer="Furniture"),
                self.box("Mattress", (0, 0.45, 0.05), (w - 0.08, 0.2, l - 0.15), sheets, layer="Furniture"),
                self.box("Headboard", (0, 0.6, -l / 2 + 0.03), (w, 1.0, 0.06), "darkwood", layer="Furniture"),
                self.box("Pillow", (0, 0.6, -l / 2 + 0.3), (w - 0.3, 0.1, 0.35), "pale", layer="Furniture",
                         collider=False),
                self.box("Blanket", (0, 0.56, 0.25), (w - 0.04, 0.04, l - 0.7), "redfabric", collider=False)]
        return obj(name, position=center, rotation=(0, yaw, 0), static=True, children=kids)

    def loft_bed(self, name, bed):
        """A hiding place: a raised bed on four posts, open underneath. `bed` gives its
        footprint (x0, x1, z0, z1 in room space), the underside height and the deck thickness."""
        L = bed
        w, d = L["x1"] - L["x0"], L["z1"] - L["z0"]
        cx, cz = (L["x0"] + L["x1"]) / 2, (L["z0"] + L["z1"]) / 2
        under, deck = L["under"], L["deck"]
        post = 0.08
        top = under + deck
        kids = [self.box("Deck", (0, under + deck / 2, 0), (w, deck, d), "wood", layer="Furniture"),
                self.box("Mattress", (0, top + 0.09, 0), (w - 0.1, 0.18, d - 0.1), "sheets", layer="Furniture"),
                self.box("Pillow", (-w / 2 + 0.35, top + 0.22, 0), (0.4, 0.08, d - 0.35), "pale", collider=False),
                self.box("RailFront", (0.25, top + 0.33, d / 2 - 0.03), (w - 0.7, 0.06, 0.04), "wood", layer="Furniture"),
                self.box("RailBack", (0, top + 0.33, -d / 2 + 0.03), (w, 0.06, 0.04), "wood", layer="Furniture"),
                self.box("Blanket", (0.2, top + 0.19, 0), (w - 0.6, 0.03, d - 0.05), "toy", collider=False)]
        for i, (sx, sz) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)]):
            kids.append(self.box("Post%d" % (i + 1), (sx * (w / 2 - post / 2), (top + 0.4) / 2, sz * (d / 2 - post / 2)),
                                 (post, top + 0.4, post), "wood", layer="Furniture"))
        # A ladder at the west end: two rails from the floor to the deck, the rungs between them.
        for i, dz in enumerate((-0.2, 0.2)):
            kids.append(self.box("LadderRail%d" % (i + 1), (-w / 2 - 0.05, top / 2, d / 2 - 0.3 + dz),
                                 (0.04, top, 0.04), "wood", layer="Furniture"))
        for i in range(4):
            kids.append(self.box("Rung%d" % (i + 1), (-w / 2 - 0.05, 0.3 + i * 0.3, d / 2 - 0.3), (0.03, 0.03, 0.36),
                                 "wood", collider=False))
        # Boxes and a rug under it show where to crawl.
        kids.append(self.box("Rug", (0, 0.005, 0.1), (w - 0.4, 0.01, d + 0.3), "redfabric", collider=False))
        return obj(name, position=(cx, 0, cz), static=True, children=kids)

    def sofa(self, name, center, yaw):
        kids = [self.box("Base", (0, 0.22, 0), (2.0, 0.44, 0.85), "redfabric", layer="Furniture"),
                self.box("Back", (0, 0.6, -0.35), (2.0, 0.45, 0.18), "redfabric", layer="Furniture"),
                self.box("ArmLeft", (-0.95, 0.55, 0), (0.12, 0.25, 0.85), "redfabric", layer="Furniture"),
                self.box("ArmRight", (0.95, 0.55, 0), (0.12, 0.25, 0.85), "redfabric", layer="Furniture")]
        return obj(name, position=center, rotation=(0, yaw, 0), static=True, children=kids)

    def figure(self, name, pos, height, yaw, extra, active=None, layer="Enemy", tag=None):
        """A placeholder figure: a body and a head, with a capsule collider on the object itself."""
        r = height * 0.16
        kids = [self.shape("Body", "capsule", (0, height * 0.42, 0), [r * 2, height * 0.42, r * 2], "figure",
                           static=False),
                self.shape("Head", "sphere", (0, height * 0.9, 0), height * 0.14, "pale", static=False)]
        comps = [comp("CapsuleShape", center=[0, height / 2, 0], radius=r, height=height)] + extra
        return obj(name, position=pos, rotation=(0, yaw, 0), components=comps, children=kids, active=active,
                   layer=layer, tag=tag)

    def window(self, name, pos, yaw):
        """A night window on a wall: a faintly glowing pane behind a cross of bars."""
        kids = [self.box("Pane", (0, 0, 0), (1.0, 1.1, 0.01), "window-night", collider=False, shadows=False),
                self.box("Sill", (0, -0.6, 0.04), (1.15, 0.06, 0.1), "darkwood", collider=False),
                self.box("BarV", (0, 0, 0.02), (0.05, 1.1, 0.03), "darkwood", collider=False),
                self.box("BarH", (0, 0.1, 0.02), (1.0, 0.05, 0.03), "darkwood", collider=False),
                self.box("FrameTop", (0, 0.57, 0.02), (1.1, 0.06, 0.04), "darkwood", collider=False)]
        return obj(name, position=pos, rotation=(0, yaw, 0), static=True, children=kids)

    # -- rooms ------------------------------------------------------------------------------

    def light(self, name, pos, color, intensity, rng, shadows=False):
        """A bare point light (a glow without a visible lamp)."""
        light = comp("Light", lightType="Point", color=color, intensity=intensity, range=rng)
        if shadows:
            light["shadows"] = True
        return obj(name, position=pos, components=[light])

    def spot(self, name, pos, rotation, color, intensity, rng, angle, shadows=False):
        return obj(name, position=pos, rotation=rotation, components=[
            comp("Light", lightType="Spot", color=color, intensity=intensity, range=rng, spotAngle=angle,
                 shadows=shadows)])

    def floor_lamp(self, name, pos, color=(1.0, 0.62, 0.32), intensity=1.2, rng=4.0):
        return obj(name, position=pos, children=[
            self.shape("Pole", "cylinder", (0, 0.75, 0), [0.04, 0.75, 0.04], "metal",
                       collider=comp("BoxShape", size=[1, 2, 1]), layer="Furniture"),
            self.shape("LampShade", "cylinder", (0, 1.55, 0), [0.4, 0.15, 0.4], "paper", shadows=False),
            obj("Light", position=(0, 1.45, 0), components=[
                comp("Light", lightType="Point", color=list(color), intensity=intensity, range=rng)])])

    def night_light(self, name, pos, color=(0.55, 0.62, 1.0), intensity=1.1, rng=3.5):
        return obj(name, position=pos, children=[
            self.shape("Bulb", "sphere", (0, 0, 0), 0.08, "nightlight", shadows=False)], components=[
            comp("Light", lightType="Point", color=list(color), intensity=intensity, range=rng)])

    def shaded_lamp(self, name, pos, color, intensity, rng, shade="redfabric"):
        """A small lamp on a stand: a shade with the light inside it."""
        return obj(name, position=pos, children=[
            self.shape("LampShade", "cylinder", (0, 0, 0), [0.22, 0.1, 0.22], shade, shadows=False)],
            components=[comp("Light", lightType="Point", color=color, intensity=intensity, range=rng)])

    # -- widgets ----------------------------------------------------------------------------

    @staticmethod
    def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=None, anchor_max=None):
        r = {"anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor)}
        if pivot is not None:
            r["pivot"] = list(pivot)
        r["anchoredPosition"] = list(pos)
        r["sizeDelta"] = list(size)
        return comp("RectLayout", **r)

    def label(self, name, text, anchor, pos, size, font=28, color=(0.85, 0.82, 0.75, 1), align="Center",
              active=None):
        return obj(name, active=active, components=[
            self.rect(anchor, pos, size), comp("Text", text=text, fontSize=font, alignment=align, color=list(color))])

    def button(self, name, text, anchor, pos, size, click=None, press=None, release=None, image=None,
               color=(0.12, 0.1, 0.1, 0.85), extra=None, children=None, font=26):
        img = comp("Image", color=list(color))
        if image:
            img["texture"] = image
        # A keyboard or pad focus must show: the engine's default tint barely darkens a dark plate.
        b = comp("Button", focusedTint=[3.4, 1.7, 1.3, 1])
        if click:
            b["onClick"] = click
        if press:
            b["onPress"] = press
        if release:
            b["onRelease"] = release
        kids = list(children or [])
        if text:
            kids.append(obj("Label", components=[comp("Text", text=text, fontSize=font, alignment="Center",
                                                      color=[0.9, 0.86, 0.78, 1])]))
        return obj(name, components=[self.rect(anchor, pos, size), img, b] + (extra or []), children=kids)

    # -- house pieces -------------------------------------------------------------------------

    def fridge(self, name, center, yaw=0):
        """A tall fridge with a door seam and a handle, so it reads as one in the dark."""
        w, h, d = 0.75, 1.85, 0.7
        return obj(name, position=center, rotation=(0, yaw, 0), static=True, children=[
            self.box("Body", (0, h / 2, 0), (w, h, d), "enamel", layer="Furniture"),
            self.box("Seam", (0, 1.2, d / 2 + 0.004), (w - 0.04, 0.015, 0.01), "figure", collider=False, shadows=False),
            self.box("Handle", (w / 2 - 0.08, 1.45, d / 2 + 0.02), (0.03, 0.35, 0.03), "metal", collider=False),
            self.box("Handle2", (w / 2 - 0.08, 0.8, d / 2 + 0.02), (0.03, 0.3, 0.03), "metal", collider=False)])

    def nook(self, name, center, w, d, under, yaw=0):
        """A wardrobe-like cupboard open at the front: sides, a back and a roof `under` metres up,
        so a crouched player fits inside and the head-room ray finds the roof."""
        t = 0.05
        top = under + 0.08
        kids = [self.box("Roof", (0, under + 0.04, 0), (w, 0.08, d), "darkwood", layer="Furniture"),
                self.box("Back", (0, top / 2, -d / 2 + t / 2), (w, top, t), "darkwood", layer="Furniture"),
                self.box("SideLeft", (-w / 2 + t / 2, top / 2, 0), (t, top, d), "darkwood", layer="Furniture"),
                self.box("SideRight", (w / 2 - t / 2, top / 2, 0), (t, top, d), "darkwood", layer="Furniture"),
                self.box("Shelf", (0, top + 0.3, -d / 4), (w, 0.04, d / 2), "darkwood", layer="Furniture"),
                self.box("Linen", (0, top + 0.4, -d / 4), (w - 0.2, 0.16, d / 2 - 0.1), "sheets", collider=False),
                self.box("Curtain", (-w / 4, under / 2 + 0.1, d / 2 - 0.02), (w / 3, under - 0.2, 0.02), "redfabric",
                         collider=False)]
        return obj(name, position=center, rotation=(0, yaw, 0), static=True, children=kids)

    def rail(self, name, a, b, y, height=1.0):
        """A banister from a to b (x, z) on a floor at height y: a solid rail the player cannot cross."""
        (ax, az), (bx, bz) = a, b
        length = ((bx - ax) ** 2 + (bz - az) ** 2) ** 0.5
        along_x = abs(bx - ax) > abs(bz - az)
        size = (length, height, 0.06) if along_x else (0.06, height, length)
        return self.box(name, ((ax + bx) / 2, y + height / 2, (az + bz) / 2), size, "darkwood",
                        tile=(length, height))

    def flight(self, name, y0, axis, start, direction, across, steps, tread, rise, material="planks"):
        """A straight flight of solid steps (each a block from the bottom floor up), so nothing
        walks under it and the navigation mesh climbs it step by step."""
        kids = []
        lo, hi = across
        for i in range(steps):
            a = start + direction * i * tread
            b = a + direction * tread
            top = (i + 1) * rise
            mid = (a + b) / 2
            if axis == "z":
                center, size = ((lo + hi) / 2, y0 + top / 2, mid), (hi - lo, top, tread)
            else:
                center, size = (mid, y0 + top / 2, (lo + hi) / 2), (tread, top, hi - lo)
            kids.append(self.box("Step%d" % (i + 1), center, size, material, layer="Default", tile=(hi - lo, tread)))
        return obj(name, static=True, children=kids)

    def socket(self, name, pos, yaw, tag="electric"):
        """A wall power point: a small plate with two holes, solid so the interaction ray hits it."""
        return obj(name, position=pos, rotation=(0, yaw, 0), tag=tag, layer="Interactable", static=True, components=[
            comp("BoxShape", size=[0.16, 0.16, 0.08])], children=[
            self.box("Plate", (0, 0, 0), (0.14, 0.14, 0.02), "enamel", collider=False, shadows=False),
            self.box("Holes", (0, 0, 0.012), (0.08, 0.025, 0.005), "figure", collider=False, shadows=False)])

    def item_table(self, name, center, height):
        """The small table of a spawn site: its top holds some of the site's points."""
        return self.table(name, center, 0.42, 0.42, height, material="darkwood")
