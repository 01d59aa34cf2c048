"""Draws every picture the scenes name as SVG and renders it to
content/pictures/NAME.png with rsvg-convert (Debian package librsvg2-bin).

Pictures that content tints (bars, ticks, locks, stars, pedals, wheels, coins and
the other icons) are drawn in white and greys so the tint gives their colour;
avatars, flags and the coach card carry their own colours.  Fixed drawings are SVG
files in drawings/; the rest are computed here.  Run: python3 content/tools/gen_pictures.py
"""
import math
import os

from scenebuild import svg, render_pngs


def star_points(cx, cy, r_out, r_in, n=5, turn=-90):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(turn + i * 180 / n)
        pts.append(f"{cx + r * math.cos(a):.1f},{cy + r * math.sin(a):.1f}")
    return " ".join(pts)


SKIN = ["#f1c27d", "#e0ac69", "#c68642", "#8d5524", "#ffdbac", "#d4a373", "#a0673c", "#f5cfa0"]
HAIR = ["#2b1b0e", "#5a3825", "#111111", "#b5651d", "#e8c872", "#3b2a20", "#7a7a7a", "#8b2e16"]
BACK = ["#1e88e5", "#43a047", "#e53935", "#8e24aa", "#fb8c00", "#00897b", "#3949ab", "#6d4c41"]
SHIRT = ["#fdd835", "#1565c0", "#ffffff", "#2e7d32", "#c62828", "#37474f", "#f06292", "#00acc1"]


def avatar(i):
    long_hair = i % 2 == 1
    hair = HAIR[i]
    b = f'<circle cx="128" cy="128" r="124" fill="{BACK[i]}"/>'
    b += f'<circle cx="128" cy="128" r="118" fill="none" stroke="#ffffff" stroke-opacity="0.5" stroke-width="6"/>'
    b += '<clipPath id="c"><circle cx="128" cy="128" r="118"/></clipPath><g clip-path="url(#c)">'
    if long_hair:
        b += f'<rect x="70" y="80" width="116" height="120" rx="50" fill="{hair}"/>'
    b += f'<path d="M40 256 Q40 180 128 176 Q216 180 216 256 Z" fill="{SHIRT[i]}"/>'
    b += f'<rect x="112" y="150" width="32" height="34" fill="{SKIN[i]}"/>'
    b += f'<ellipse cx="128" cy="118" rx="46" ry="54" fill="{SKIN[i]}"/>'
    b += f'<path d="M80 110 Q84 56 128 58 Q172 56 176 110 Q160 80 128 84 Q96 80 80 110 Z" fill="{hair}"/>'
    b += '<circle cx="110" cy="118" r="6" fill="#222"/><circle cx="146" cy="118" r="6" fill="#222"/>'
    b += '<path d="M110 146 Q128 160 146 146" stroke="#7a2e1e" stroke-width="5" fill="none" stroke-linecap="round"/>'
    if i in (2, 6):
        b += ('<rect x="96" y="108" width="28" height="20" rx="6" fill="none" stroke="#222" stroke-width="4"/>'
              '<rect x="132" y="108" width="28" height="20" rx="6" fill="none" stroke="#222" stroke-width="4"/>'
              '<line x1="124" y1="116" x2="132" y2="116" stroke="#222" stroke-width="4"/>')
    if i == 4:
        b += f'<path d="M76 96 Q128 40 180 96 L184 84 Q128 20 72 84 Z" fill="#c62828"/>'
    b += '</g>'
    return svg(256, 256, b)


# Flags of the game's own made-up countries: stripes, crosses, discs and stars.
def flag(i):
    w, h = 240, 160
    kinds = [
        lambda: '<rect width="80" height="160" fill="#2e7d32"/><rect x="80" width="80" height="160" fill="#fff"/>'
                '<rect x="160" width="80" height="160" fill="#e65100"/>',
        lambda: '<rect width="240" height="160" fill="#c62828"/><rect y="60" width="240" height="40" fill="#fff"/>'
                '<rect x="70" width="40" height="160" fill="#fff"/>',
        lambda: '<rect width="240" height="160" fill="#fff"/><circle cx="120" cy="80" r="44" fill="#d50000"/>',
        lambda: '<rect width="240" height="54" fill="#1565c0"/><rect y="53" width="240" height="54" fill="#fdd835"/>'
                '<rect y="106" width="240" height="54" fill="#1565c0"/>',
        lambda: '<rect width="240" height="160" fill="#00695c"/>'
                f'<polygon points="{star_points(120, 80, 50, 20)}" fill="#ffeb3b"/>',
        lambda: '<rect width="240" height="160" fill="#283593"/><polygon points="0,0 110,80 0,160" fill="#fff"/>'
                '<polygon points="0,20 84,80 0,140" fill="#c62828"/>',
        lambda: '<rect width="240" height="80" fill="#000"/><rect y="80" width="240" height="80" fill="#ffb300"/>'
                '<circle cx="120" cy="80" r="30" fill="#fff"/>',
        lambda: '<rect width="240" height="160" fill="#6a1b9a"/>'
                '<path d="M0 0 L240 160 M240 0 L0 160" stroke="#fff" stroke-width="26"/>'
                '<path d="M0 0 L240 160 M240 0 L0 160" stroke="#43a047" stroke-width="12"/>',
    ]
    body = kinds[i % len(kinds)]() + f'<rect width="{w}" height="{h}" fill="none" stroke="#000" stroke-opacity="0.35" stroke-width="6"/>'
    return svg(w, h, body)


def steering_wheel(i):
    spokes = [3, 2, 4][i % 3]
    rim = ["#e0e0e0", "#bdbdbd", "#f5f5f5"][i % 3]
    b = f'<circle cx="128" cy="128" r="108" fill="none" stroke="{rim}" stroke-width="26"/>'
    b += '<circle cx="128" cy="128" r="120" fill="none" stroke="#757575" stroke-width="3"/>'
    b += '<circle cx="128" cy="128" r="96" fill="none" stroke="#757575" stroke-width="3"/>'
    for k in range(spokes):
        a = math.radians(90 + k * 360 / spokes) if spokes != 2 else math.radians(k * 180)
        x, y = 128 + 100 * math.cos(a), 128 + 100 * math.sin(a)
        b += f'<line x1="128" y1="128" x2="{x:.1f}" y2="{y:.1f}" stroke="{rim}" stroke-width="22" stroke-linecap="round"/>'
    b += f'<circle cx="128" cy="128" r="34" fill="#9e9e9e"/><circle cx="128" cy="128" r="22" fill="{rim}"/>'
    for k in range(12):  # grip marks
        a = math.radians(k * 30 + 15)
        b += (f'<line x1="{128 + 100 * math.cos(a):.1f}" y1="{128 + 100 * math.sin(a):.1f}" '
              f'x2="{128 + 116 * math.cos(a):.1f}" y2="{128 + 116 * math.sin(a):.1f}" stroke="#9e9e9e" stroke-width="4"/>')
    return svg(256, 256, b)


def pedal(label, on):
    fill = "#ffffff" if on else "#bdbdbd"
    b = f'<rect x="14" y="10" width="172" height="280" rx="26" fill="{fill}" stroke="#616161" stroke-width="8"/>'
    for k in range(6):
        b += f'<rect x="38" y="{40 + k * 36}" width="124" height="16" rx="8" fill="#757575"/>'
    b += f'<text x="100" y="272" font-family="DejaVu Sans" font-weight="bold" font-size="40" text-anchor="middle" fill="#424242">{label}</text>'
    if on:
        b += '<rect x="6" y="2" width="188" height="296" rx="30" fill="none" stroke="#ffffff" stroke-width="6"/>'
    return svg(200, 300, b)


def gear(label, on):
    # The gear lever's two buttons: lit in their colour while chosen.
    lit = "#43a047" if label == "D" else "#fb8c00"
    face = lit if on else "#455a64"
    b = f'<rect x="8" y="8" width="240" height="240" rx="48" fill="#263238"/>'
    b += f'<rect x="20" y="20" width="216" height="216" rx="40" fill="{face}"/>'
    b += f'<rect x="20" y="20" width="216" height="96" rx="40" fill="#ffffff" opacity="0.12"/>'
    b += (f'<text x="128" y="170" font-family="DejaVu Sans" font-weight="bold" font-size="130" '
          f'text-anchor="middle" fill="{"#ffffff" if on else "#b0bec5"}">{label}</text>')
    if on:
        b += '<rect x="12" y="12" width="232" height="232" rx="46" fill="none" stroke="#ffffff" stroke-width="6"/>'
    return svg(256, 256, b)


def coin():
    b = '<circle cx="128" cy="128" r="120" fill="#e0e0e0"/><circle cx="128" cy="128" r="120" fill="none" stroke="#9e9e9e" stroke-width="10"/>'
    b += '<circle cx="128" cy="128" r="92" fill="none" stroke="#ffffff" stroke-width="8"/>'
    b += f'<polygon points="{star_points(128, 132, 62, 26)}" fill="#ffffff" stroke="#9e9e9e" stroke-width="4"/>'
    b += '<ellipse cx="92" cy="76" rx="30" ry="14" fill="#ffffff" opacity="0.7" transform="rotate(-30 92 76)"/>'
    return svg(256, 256, b)


def tick(boxed):
    b = ''
    if boxed:
        b += '<rect x="12" y="12" width="232" height="232" rx="40" fill="#ffffff" fill-opacity="0.25" stroke="#ffffff" stroke-width="14"/>'
    b += '<path d="M56 132 L108 184 L204 78" stroke="#ffffff" stroke-width="34" fill="none" stroke-linecap="round" stroke-linejoin="round"/>'
    return svg(256, 256, b)


# Pictures that need no computing are plain SVG files in drawings/, named as the picture.
DRAWINGS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "drawings")


def drawn_files():
    out = {}
    for f in sorted(os.listdir(DRAWINGS)):
        if f.endswith(".svg"):
            with open(os.path.join(DRAWINGS, f), encoding="utf-8") as svg_file:
                out[f[:-len(".svg")]] = svg_file.read()
    return out


def frame():
    b = '<rect x="8" y="8" width="320" height="260" rx="22" fill="none" stroke="#ffffff" stroke-width="14"/>'
    for x, y, sx, sy in ((8, 8, 1, 1), (328, 8, -1, 1), (8, 268, 1, -1), (328, 268, -1, -1)):
        b += f'<path d="M{x} {y + sy * 60} V{y} H{x + sx * 60}" stroke="#ffffff" stroke-width="22" fill="none" stroke-linecap="round"/>'
    return svg(336, 276, b)


def result_burst():
    rays = ''
    for k in range(16):
        a0, a1 = math.radians(k * 22.5 - 4), math.radians(k * 22.5 + 4)
        rays += (f'<polygon points="300,220 {300 + 420 * math.cos(a0):.1f},{220 + 420 * math.sin(a0):.1f} '
                 f'{300 + 420 * math.cos(a1):.1f},{220 + 420 * math.sin(a1):.1f}" fill="#ffffff"/>')
    b = f'<defs><radialGradient id="g"><stop offset="0" stop-color="#fff" stop-opacity="1"/>' \
        f'<stop offset="1" stop-color="#fff" stop-opacity="0"/></radialGradient></defs>'
    b += f'<g opacity="0.8">{rays}</g><circle cx="300" cy="220" r="200" fill="url(#g)"/>'
    return svg(600, 440, b)


def result_star(n):
    b = f'<polygon points="{star_points(128, 136, 118, 50)}" fill="#ffffff" stroke="#9e9e9e" stroke-width="8" stroke-linejoin="round"/>'
    b += f'<polygon points="{star_points(128, 136, 80, 34)}" fill="#000" opacity="0.08"/>'
    b += f'<text x="128" y="162" font-family="DejaVu Sans" font-weight="bold" font-size="64" text-anchor="middle" fill="#9e9e9e">{n}</text>'
    return svg(256, 256, b)


def fuel_pump_parts():
    return "".join((
        '<rect x="40" y="28" width="128" height="208" rx="14" fill="#ffffff" stroke="#9e9e9e" stroke-width="8"/>',
        '<rect x="62" y="52" width="84" height="60" rx="6" fill="#9e9e9e"/>',
        '<rect x="24" y="224" width="160" height="20" rx="6" fill="#e0e0e0"/>',
        '<path d="M168 88 H196 Q212 88 212 104 V188 Q212 204 196 204 Q184 204 184 188 V140" '
        'stroke="#ffffff" stroke-width="14" fill="none" stroke-linecap="round"/>',
        '<path d="M168 88 H196 Q212 88 212 104 V188 Q212 204 196 204 Q184 204 184 188 V140" '
        'stroke="#9e9e9e" stroke-width="4" fill="none"/>'))


def fuel_pump():
    return svg(256, 256, fuel_pump_parts())


def filling():
    # The refuelling banner: a pump, the words and a row of drops filling up.
    b = '<rect x="4" y="4" width="792" height="112" rx="24" fill="#ffffff" stroke="#9e9e9e" stroke-width="8"/>'
    b += f'<g transform="translate(24 10) scale(0.39)">{fuel_pump_parts()}</g>'
    b += ('<text x="140" y="78" font-family="DejaVu Sans" font-weight="bold" font-size="52" '
          'fill="#424242">FILLING FUEL</text>')
    for k in range(5):
        b += f'<path d="M{596 + k * 40} 34 Q{612 + k * 40} 58 {612 + k * 40} 70 A16 16 0 0 1 {580 + k * 40} 70 ' \
             f'Q{580 + k * 40} 58 {596 + k * 40} 34 Z" fill="#9e9e9e" opacity="{0.35 + 0.13 * k:.2f}"/>'
    return svg(800, 120, b)


def coach_card():
    b = '<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#81d4fa"/>' \
        '<stop offset="1" stop-color="#e1f5fe"/></linearGradient></defs>'
    b += '<rect width="600" height="300" fill="url(#sky)"/>'
    b += '<path d="M0 220 Q150 170 300 210 T600 200 V300 H0 Z" fill="#8d6e63"/>'
    b += '<path d="M0 250 Q200 230 600 245 V300 H0 Z" fill="#6d4c41"/>'
    b += '<rect x="70" y="90" width="440" height="130" rx="22" fill="#ef6c00"/>'
    b += '<rect x="70" y="180" width="440" height="40" rx="10" fill="#bf360c"/>'
    for k in range(6):
        b += f'<rect x="{150 + k * 58}" y="106" width="48" height="46" rx="6" fill="#263238"/>'
    b += '<path d="M446 102 H494 Q506 104 506 130 V152 H446 Z" fill="#37474f"/>'
    b += '<rect x="90" y="106" width="40" height="98" rx="4" fill="#455a64"/>'
    b += '<rect x="496" y="186" width="14" height="12" rx="3" fill="#fff59d"/>'
    for x in (150, 430):
        b += f'<circle cx="{x}" cy="222" r="34" fill="#212121"/><circle cx="{x}" cy="222" r="16" fill="#9e9e9e"/>'
    b += '<rect x="70" y="168" width="440" height="6" fill="#ffffff" opacity="0.6"/>'
    return svg(600, 300, b)


def pictures():
    p = {}
    for i in range(8):
        p[f"avatar_{i}"] = avatar(i)
        p[f"avatar{i}"] = avatar(i)
        p[f"flag_{i}"] = flag(i)
        p[f"flag{i}"] = flag(i)
    for i in range(3):
        p[f"wheel{i}"] = steering_wheel(i)
    p["pedal_drive"] = pedal("D", False)
    p["pedal_drive_on"] = pedal("D", True)
    p["pedal_reverse"] = pedal("R", False)
    p["pedal_reverse_on"] = pedal("R", True)
    p["drive"] = gear("D", False)
    p["drive_active"] = gear("D", True)
    p["reverse"] = gear("R", False)
    p["reverse_active"] = gear("R", True)
    p["coin"] = coin()
    p["fuel"] = fuel_pump()
    p["filling"] = filling()
    p["check"] = tick(True)
    p["tick"] = tick(False)
    p["frame"] = frame()
    p.update(drawn_files())
    p["result_burst"] = result_burst()
    for n in (1, 2, 3):
        p[f"result_star{n}"] = result_star(n)
    p["coach_offroad"] = coach_card()
    return p


def main():
    render_pngs(pictures(), "pictures", "gen_pictures")


if __name__ == "__main__":
    main()
