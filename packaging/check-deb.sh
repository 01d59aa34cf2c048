#!/usr/bin/env bash
# Checks a built .deb without a second machine:
#   1. every library the program links comes from a package the .deb depends on;
#   2. unpacked into a scratch root (dpkg -x), the program starts headless in the first
#      scene of its build list on its own content, with no hints;
#   3. with --apt: really installed with `apt-get install ./coachway*.deb`, started headless
#      from /usr/bin the same way, then purged again (needs root).
#
#   packaging/check-deb.sh build/default/coachway_0.1.0_amd64.deb [--apt]
set -euo pipefail

deb=$(realpath "$1")
apt=${2:-}
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

fail() { echo "check-deb: $*" >&2; exit 1; }

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
depended=$(sed 's/ *([^)]*)//g; s/, */\n/g' <<<"$depends")
dpkg-deb -x "$deb" "$root/unpacked"
program="$root/unpacked/usr/bin/coachway"
[ -x "$program" ] || fail "no usr/bin/coachway in the package"

for lib in $(objdump -p "$program" | awk '/NEEDED/ {print $2}'); do
    path=$(ldconfig -p | awk -v l="$lib" '$1 == l && !p {print $NF; p = 1}')
    [ -n "$path" ] || fail "$lib is not on this machine"
    pkg=$( (dpkg -S "$(realpath "$path")" || dpkg -S "$path") 2>/dev/null | awk -F: 'NR == 1 {print $1}')
    [ -n "$pkg" ] || fail "$lib ($path) belongs to no package"
    grep -Fxq "$pkg" <<<"$depended" || fail "$lib comes from $pkg, which the package does not depend on"
    echo "  $lib <- $pkg"
done

first=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["scenes"][0])' \
        "$root/unpacked/usr/share/coachway/content/build.json")

run() {  # run PROGRAM CONTENT-EXPECTED
    local out
    out=$(cd "$root" && env -u COACHWAY_CONTENT -u COACHWAY_DATA_DIR HOME="$root/home" \
          "$1" --headless --scene "$first" --seconds 1 --data-dir "$root/data" 2>&1) ||
        fail "$1 failed:"$'\n'"$out"
    grep -Fq "content: $2" <<<"$out" || fail "$1 did not use $2:"$'\n'"$out"
    grep -q "^ran scene $first to" <<<"$out" || fail "$1 did not reach $first:"$'\n'"$out"
    echo "  $(grep '^ran scene' <<<"$out")"
}

echo "unpacked into $root/unpacked:"
run "$program" "$root/unpacked/usr/share/coachway/content"

if [ "$apt" = "--apt" ]; then
    dpkg -s coachway >/dev/null 2>&1 && fail "coachway is installed already; not touching it"
    echo "apt-get install $deb:"
    trap 'apt-get purge -y coachway >/dev/null; rm -rf "$root"' EXIT
    apt-get install -y --no-install-recommends "$deb"
    run /usr/bin/coachway /usr/share/coachway/content
    dpkg -L coachway | grep -E 'bin/coachway$|applications/|256x256/apps/' | sed 's/^/  /'
fi
echo "check-deb: ok"
