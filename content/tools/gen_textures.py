"""Draws the textures of the 3D world (roads with their markings, kerbs, parking
bays, terrains, walls, building fronts, the skies) as SVG and renders them to
content/pictures/NAME.png with rsvg-convert (Debian package librsvg2-bin).

Tiles repeat: a road tile is one lane pair 12 m wide and 12 m long, terrain
tiles 16 m square (the window's model table says how each is laid).
Run: python3 content/tools/gen_textures.py
"""
import scenebuild
from scenebuild import render_pngs


def svg(w, h, body, defs=""):
    # Every texture carries a <defs>, empty or not.
    return scenebuild.svg(w, h, body, defs)


def noise(fid, freq, octaves, seed, colors, opacity=1.0):
    """A filter giving grain in the given colour: the tile's texture."""
    r, g, b = colors
    return (f'<filter id="{fid}" x="0" y="0" width="100%" height="100%">'
            f'<feTurbulence type="fractalNoise" baseFrequency="{freq}" numOctaves="{octaves}" seed="{seed}" '
            f'stitchTiles="stitch"/>'
            f'<feColorMatrix type="matrix" values="0 0 0 0 {r} 0 0 0 0 {g} 0 0 0 0 {b} 1.4 0 0 0 -0.45"/>'
            f'<feComponentTransfer><feFuncA type="linear" slope="{opacity}"/></feComponentTransfer></filter>')


def grained(base, fid, freq, seed, grain, size=256, extra=""):
    defs = noise(fid, freq, 4, seed, grain)
    return svg(size, size, f'<rect width="{size}" height="{size}" fill="{base}"/>'
                           f'<rect width="{size}" height="{size}" filter="url(#{fid})"/>{extra}', defs)


def road(edge="#f5f5f5", centre="#fdd835", base="#3c3f41", dirt=False):
    # 12 m wide, 12 m long at 256 px: 21 px a metre.
    defs = noise("n", 0.9, 3, 4, (0.6, 0.6, 0.6) if not dirt else (0.45, 0.35, 0.2), )
    b = f'<rect width="256" height="256" fill="{base}"/><rect width="256" height="256" filter="url(#n)" opacity="0.5"/>'
    if dirt:
        b += '<rect x="0" y="0" width="22" height="256" fill="#6d5a3a" opacity="0.7"/>'
        b += '<rect x="234" y="0" width="22" height="256" fill="#6d5a3a" opacity="0.7"/>'
        b += '<rect x="54" y="0" width="26" height="256" fill="#2a2520" opacity="0.25"/>'
        b += '<rect x="176" y="0" width="26" height="256" fill="#2a2520" opacity="0.25"/>'
        return svg(256, 256, b, defs)
    b += f'<rect x="10" y="0" width="6" height="256" fill="{edge}"/>'
    b += f'<rect x="240" y="0" width="6" height="256" fill="{edge}"/>'
    b += f'<rect x="124" y="0" width="8" height="128" fill="{centre}"/>'
    return svg(256, 256, b, defs)


def snow_road():
    defs = noise("n", 0.5, 4, 9, (0.85, 0.9, 1.0))
    b = '<rect width="256" height="256" fill="#9ea7b0"/><rect width="256" height="256" filter="url(#n)" opacity="0.8"/>'
    for x in (60, 80, 176, 196):
        b += f'<rect x="{x}" y="0" width="12" height="256" fill="#5d6770" opacity="0.55"/>'
    b += '<rect x="0" y="0" width="26" height="256" fill="#ffffff" opacity="0.85"/>'
    b += '<rect x="230" y="0" width="26" height="256" fill="#ffffff" opacity="0.85"/>'
    return svg(256, 256, b, defs)


def kerb():
    b = '<rect width="256" height="64" fill="#bdbdbd"/>'
    for k in range(4):
        b += f'<rect x="{k * 64}" y="0" width="32" height="64" fill="#c62828"/>'
        b += f'<rect x="{k * 64 + 31}" y="0" width="2" height="64" fill="#616161"/>'
    b += '<rect x="0" y="0" width="256" height="6" fill="#ffffff" opacity="0.35"/>'
    return svg(256, 64, b)


def bay(color="#ffffff"):
    # Stretched over the whole bay: a painted outline, an entry mouth and a P.
    b = '<rect width="128" height="384" fill="#000000" opacity="0"/>'
    b += f'<rect x="6" y="6" width="116" height="372" fill="none" stroke="{color}" stroke-width="10"/>'
    b += '<rect x="20" y="0" width="88" height="14" fill="#000000" opacity="0"/>'
    b += f'<rect x="12" y="12" width="104" height="360" fill="{color}" opacity="0.12"/>'
    b += (f'<text x="64" y="230" font-family="DejaVu Sans" font-weight="bold" font-size="110" '
          f'text-anchor="middle" fill="{color}" opacity="0.85">P</text>')
    return svg(128, 384, b)


def stop_marker():
    b = '<rect width="256" height="192" fill="#000" opacity="0"/>'
    for k in range(8):
        b += f'<polygon points="{k * 32},192 {k * 32 + 16},192 {k * 32 + 48},0 {k * 32 + 32},0" fill="#ffb300" opacity="0.9"/>'
    b += '<rect x="4" y="4" width="248" height="184" fill="none" stroke="#ffffff" stroke-width="8"/>'
    return svg(256, 192, b)


def bricks(base="#8d6e63", mortar="#d7ccc8"):
    b = f'<rect width="128" height="64" fill="{mortar}"/>'
    for row in range(4):
        off = 0 if row % 2 == 0 else -16
        for k in range(5):
            shade = ["#8d6e63", "#795548", "#a1887f", "#6d4c41"][(row * 3 + k) % 4]
            b += f'<rect x="{off + k * 32 + 1}" y="{row * 16 + 1}" width="30" height="14" fill="{shade}"/>'
    return svg(128, 64, b)


def facade(wall, glass, lit):
    # One floor, three windows: 10 m wide, 3 m high.
    b = f'<rect width="256" height="80" fill="{wall}"/>'
    for k in range(3):
        x = 18 + k * 80
        fill = lit if k == 1 else glass
        b += f'<rect x="{x}" y="16" width="60" height="46" fill="#263238"/>'
        b += f'<rect x="{x + 3}" y="19" width="54" height="40" fill="{fill}"/>'
        b += f'<rect x="{x + 28}" y="19" width="3" height="40" fill="#263238"/>'
        b += f'<rect x="{x}" y="62" width="60" height="4" fill="#eceff1" opacity="0.7"/>'
    b += '<rect x="0" y="0" width="256" height="4" fill="#000" opacity="0.2"/>'
    return svg(256, 80, b)


def fence():
    b = '<rect width="128" height="64" fill="#000" opacity="0"/>'
    b += '<rect x="0" y="14" width="128" height="8" fill="#8d6e63"/><rect x="0" y="40" width="128" height="8" fill="#8d6e63"/>'
    for x in (4, 68):
        b += f'<rect x="{x}" y="0" width="12" height="64" fill="#6d4c41"/>'
    return svg(128, 64, b)


def sky(top, horizon, clouds, seed):
    defs = (f'<linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{top}"/>'
            f'<stop offset="1" stop-color="{horizon}"/></linearGradient>'
            f'<filter id="c"><feTurbulence type="fractalNoise" baseFrequency="0.012 0.03" numOctaves="4" seed="{seed}" '
            f'stitchTiles="stitch"/><feColorMatrix type="matrix" values="0 0 0 0 1 0 0 0 0 1 0 0 0 0 1 '
            f'{clouds} 0 0 0 -0.6"/></filter>')
    b = '<rect width="512" height="256" fill="url(#g)"/><rect width="512" height="200" filter="url(#c)"/>'
    return svg(512, 256, b, defs)


def textures():
    t = {}
    t["road"] = road()
    t["route_road"] = road(edge="#ffffff", centre="#ffffff", base="#37393b")
    t["mainroad"] = road(base="#7a6548", dirt=True)
    t["snow"] = snow_road()
    t["kerb"] = kerb()
    t["bay"] = bay()
    t["bay_stop"] = stop_marker()
    t["bricks"] = bricks()
    t["fence"] = fence()
    t["facade0"] = facade("#90a4ae", "#4f6d7a", "#ffe082")
    t["facade1"] = facade("#bcaaa4", "#546e7a", "#fff59d")
    t["facade2"] = facade("#e0e0e0", "#5c7f99", "#ffcc80")
    t["grass"] = grained("#5f8a35", "n", 0.08, 2, (0.25, 0.45, 0.12))
    t["ground_offroad"] = t["grass"]
    t["verge_offroad"] = grained("#7a8a45", "n", 0.2, 3, (0.45, 0.5, 0.2))
    t["sand"] = grained("#d3b07a", "n", 0.05, 5, (0.85, 0.7, 0.45))
    t["snowfield"] = grained("#eef2f6", "n", 0.04, 6, (0.8, 0.86, 0.95))
    t["rock"] = grained("#8a8580", "n", 0.06, 7, (0.4, 0.38, 0.36))
    t["rock2"] = grained("#6c6864", "n", 0.1, 8, (0.35, 0.33, 0.3))
    t["yard"] = grained("#4a4a4a", "n", 0.5, 10, (0.55, 0.55, 0.55))
    t["sky"] = sky("#4a90d9", "#cfe6f7", 1.2, 11)
    t["skysnow"] = sky("#8e9aa8", "#e3e8ee", 1.8, 12)
    return t


def main():
    render_pngs(textures(), "textures", "gen_textures")


if __name__ == "__main__":
    main()
