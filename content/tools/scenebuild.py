"""Builders shared by the scene generators: objects, looks, colliders and UI
pieces as the scene files spell them (docs/scenes.md)."""


def obj(name, pos=None, rot=None, active=True, tag=None, components=None, children=None, looks=None, scale=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    if pos is not None:
        o["position"] = pos
    if rot is not None:
        o["rotation"] = rot
    if scale is not None:
        o["scale"] = scale
    if looks:
        o["looks"] = looks
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def shape(kind, size, color):
    return {"shape": kind, "size": size, "color": color}


def box(size, trigger=False, center=None):
    c = {"type": "BoxCollider", "size": size}
    if trigger:
        c["isTrigger"] = True
    if center:
        c["center"] = center
    return c


def ui(rect, color=None, size=None, text_color=None):
    looks = {"rect": rect}
    if color:
        looks["color"] = color
    if size:
        looks["textSize"] = size
    if text_color:
        looks["textColor"] = text_color
    return looks


def label(name, rect, value, size=28, color="#ffffff", active=True):
    return obj(name, active=active, looks=ui(rect, size=size, text_color=color),
               components=[{"type": "Text", "text": value}])
