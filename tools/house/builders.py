"""Builders for scene pieces every area uses: boxes and shapes with materials and colliders,
furniture, lamps, placeholder figures and screen widgets. Every method returns a plain scene
object (a dict); `House.a` is the asset collection that hands out material files."""
from .common import comp, obj
from .layout import DOOR_H, DOOR_W, WALL_H, WALL_T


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
            comps.append(collider)
        comps += extra or []
        return obj(name, position=center, rotation=rotation, scale=scale, components=comps, layer=layer,
                   static=static, children=children)

    # -- shell ------------------------------------------------------------------------------

    def wall(self, name, axis, c, a0, a1, doors):
        """Wall segments between the doorways, with a lintel over each doorway."""
        parts, cuts = [], []
        for d in sorted(doors):
            cuts.append((d - DOOR_W / 2, d + DOOR_W / 2))
        start, i = a0, 0
        pieces = []
        for lo, hi in cuts:
            pieces.append((start, lo, 0.0, WALL_H))
            pieces.append((lo, hi, DOOR_H, WALL_H))
            start = hi
        pieces.append((start, a1, 0.0, WALL_H))
        for lo, hi, y0, y1 in pieces:
            if hi - lo < 1e-6:
                continue
            length, height = hi - lo, y1 - y0
            mid = (lo + hi) / 2
            kind = "Lintel" if y0 > 0 else "Segment"
            i += 1
            if axis == "x":
                center, size = (mid, (y0 + y1) / 2, c), (length, height, WALL_T)
            else:
                center, size = (c, (y0 + y1) / 2, mid), (WALL_T, height, length)
            parts.append(self.box("%s%d" % (kind, i), center, size, "wallpaper", tile=(length, height)))
        return obj(name, static=True, children=parts)

    def lamp(self, name, pos, color, intensity, rng, bulb="bulb-warm", shade=True, shadows=False):
        """A ceiling bulb under a small shade, lighting its room."""
        children = [self.shape("Bulb", "sphere", (0, 0, 0), 0.12, bulb, shadows=False)]
        if shade:
            children.append(self.shape("Shade", "cylinder", (0, 0.12, 0), [0.34, 0.07, 0.34], "enamel", shadows=False))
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

    def loft_bed(self, name, spec):
        """A hiding place: a raised bed on four posts, open underneath. `spec` gives its
        footprint (x0, x1, z0, z1 in room space), the underside height and the deck thickness."""
        L = spec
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
        # A ladder at the west end.
        for i in range(4):
            kids.append(self.box("Rung%d" % (i + 1), (-w / 2 - 0.05, 0.3 + i * 0.3, d / 2 - 0.3), (0.04, 0.04, 0.4),
                                 "wood", layer="Furniture"))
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
