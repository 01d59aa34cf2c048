"""The main menu's palette and UI builders, shared by the menu, profile, splash and
hub generators.  Rects are [x, y, width, height] on the 1280 x 720 reference screen.
"""

AVATARS = 8  # the profile grids offer this many avatars and flags
FLAGS = 8

# Palette
BG = "#14202cff"
BAR = "#0d1620e6"
CARD = "#22364aff"
ACCENT = "#f2a516ff"
GREEN = "#1f7a40ff"  # white captions on it at 5:1
RED = "#c0392bff"
GREY = "#556270ff"
DIM = "#000000b3"
WHITE = "#ffffff"


# ---- tree -------------------------------------------------------------------

class Node:
    def __init__(self, name, active=True, looks=None, components=None, tag=None,
                 position=None, rotation=None, scale=None):
        self.name = name
        self.parent = None
        self.active = active
        self.looks = looks
        self.components = components or []
        self.tag = tag
        self.position, self.rotation, self.scale = position, rotation, scale
        self.children = []

    def add(self, child):
        child.parent = self
        self.children.append(child)
        return child

    @property
    def path(self):
        return (self.parent.path if self.parent else "") + "/" + self.name

    def json(self):
        out = {"name": self.name}
        if self.tag:
            out["tag"] = self.tag
        if not self.active:
            out["active"] = False
        for key in ("position", "rotation", "scale"):
            if getattr(self, key) is not None:
                out[key] = getattr(self, key)
        if self.looks:
            out["looks"] = self.looks
        if self.components:
            out["components"] = [resolve(c) for c in self.components]
        if self.children:
            out["children"] = [c.json() for c in self.children]
        return out


def resolve(value):
    """Nodes inside component fields become their paths."""
    if isinstance(value, Node):
        return value.path
    if isinstance(value, list):
        return [resolve(v) for v in value]
    if isinstance(value, dict):
        return {k: resolve(v) for k, v in value.items()}
    return value


def on(target, script, call, arg=None):
    b = {"target": target, "script": script, "call": call}
    if arg is not None:
        b["arg"] = arg
    return b


# ---- UI pieces -----------------------------------------------------------------

def ui_looks(rect, color=None, text_size=None, text_color=None):
    looks = {"rect": list(rect)}
    if color:
        looks["color"] = color
    if text_size:
        looks["textSize"] = text_size
        looks["textColor"] = text_color or WHITE
    return looks


def panel(parent, name, rect, color=None, active=True, components=None):
    comps = list(components or [])
    if color:
        comps.insert(0, {"type": "Image", "color": color})
    return parent.add(Node(name, active, ui_looks(rect, color), comps))


def modal(parent, name, rect, color, active=True):
    """A card that takes the screen: a dimmed backdrop over all under it, which no
    press then reaches, with the card first; its parts are added to what it returns."""
    node = panel(parent, name, (0, 0, 1280, 720), DIM, active=active)
    panel(node, "Card", rect, color)
    return node


def label(parent, name, rect, text, size=24, color=WHITE, active=True):
    return parent.add(Node(name, active, ui_looks(rect, None, size, color), [{"type": "Text", "text": text}]))


def picture(parent, name, rect, sprite, color=WHITE, active=True, fill=None):
    image = {"type": "Image", "sprite": sprite, "color": color}
    if fill is not None:
        image["fillAmount"] = fill
    return parent.add(Node(name, active, ui_looks(rect, color), [image]))


def button(parent, name, rect, caption, clicks, color=CARD, interactable=True, active=True,
           text_size=26, first_child=None):
    """A button with its caption; `first_child(node)` adds children that must come first."""
    b = parent.add(Node(name, active, ui_looks(rect, color),
                        [{"type": "Image", "color": color},
                         {"type": "Button", "interactable": interactable, "onClick": clicks}]))
    if first_child:
        first_child(b)
    if caption:
        x, y, w, h = rect
        # Dark on the light accent, white on the rest.
        label(b, "Caption", (x, y + (h - text_size) / 2, w, text_size + 4), caption, text_size,
              BG[:7] if color == ACCENT else WHITE)
    return b


def slider(parent, name, rect, value, interactable=True):
    """A slider; a loading bar is one the player cannot drag (interactable False)."""
    s = {"type": "Slider", "minValue": 0, "maxValue": 1, "value": value}
    if not interactable:
        s["interactable"] = False
    return parent.add(Node(name, True, ui_looks(rect, GREY), [s]))


def audio(node, clip, volume=1.0, loop=False):
    node.components.append({"type": "AudioSource", "clip": clip, "volume": volume, "loop": loop})
    return node


def badge(parent, x, y, name_text=""):
    """Avatar, flag and player name, as every menu screen shows them."""
    box = panel(parent, "Badge", (x, y, 360, 72), BAR)
    avatars_root = box.add(Node("Avatars", True, ui_looks((x + 4, y + 4, 64, 64))))
    avatars = [picture(avatars_root, f"Avatar{i}", (x + 4, y + 4, 64, 64), f"avatar_{i}", active=(i == 0))
               for i in range(AVATARS)]
    flags_root = box.add(Node("Flags", True, ui_looks((x + 76, y + 20, 48, 32))))
    flags = [picture(flags_root, f"Flag{i}", (x + 76, y + 20, 48, 32), f"flag_{i}", active=(i == 0))
             for i in range(FLAGS)]
    name = label(box, "PlayerName", (x + 132, y + 20, 220, 32), name_text, 24)
    return avatars, flags, name


def cash(parent, x, y):
    box = panel(parent, "Cash", (x, y, 220, 56), BAR)
    picture(box, "CoinIcon", (x + 8, y + 8, 40, 40), "coin", ACCENT)
    return label(box, "Amount", (x + 56, y + 12, 156, 32), "0", 28, ACCENT)


def profile_strip(parent):
    """The badge and cash of a list's top bar, keyed as the list scripts name them."""
    avatars, flags, name = badge(parent, 16, 8)
    return {"Profile_Pic": avatars, "Flag_pic": flags, "user_name": name, "EarningTxt": cash(parent, 1044, 16)}


# ---- level lists --------------------------------------------------------------

def level_grid(count, first, size, step, cols=5, bottom=710, left=16, right=1264):
    """Places a level list's `count` buttons on the screen, row by row: `cols` columns from
    `first` (x, y of the first button) at `step` (dx, dy), `size` (w, h) each, while the rows
    fit above `bottom`; more columns about the same centre while they fit between `left` and
    `right`; then smaller. Yields (x, y, scale) per button, scale for sizes inside a button."""
    centre = first[0] + ((cols - 1) * step[0] + size[0]) / 2

    def fits(c, s):
        rows = -(-count // c)
        width = (c - 1) * step[0] * s + size[0] * s
        return (first[1] + (rows - 1) * step[1] * s + size[1] * s <= bottom
                and centre - width / 2 >= left and centre + width / 2 <= right), width

    scale, columns, width = 1.0, cols, None
    while width is None:
        for c in range(cols, max(cols, count) + 1):
            ok, w = fits(c, scale)
            if ok:
                columns, width = c, w
                break
        else:
            scale = round(scale - 0.05, 2)
    x0 = first[0] if columns == cols and scale == 1.0 else round(centre - width / 2)
    for n in range(count):
        col, row = n % columns, n // columns
        yield round(x0 + col * step[0] * scale), round(first[1] + row * step[1] * scale), scale
