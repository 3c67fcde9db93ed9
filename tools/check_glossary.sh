#!/usr/bin/env bash
# Checks that docs/GLOSSARY.md keeps up with the code:
#   - every page and window unit (a .h or .cpp whose name begins with uFrame, frm or Frm) in the
#     product folders is named there by its path, e.g. `datapages/period/uFrameFundHYTZ`;
#   - the letters of every page class (TFund<letters>Frame, …DataItem, …File, …Data) stand there
#     in backquotes, e.g. `HYTZ`;
#   - every unit path the glossary names in backquotes still exists (as a folder, or as a .h or
#     .cpp file).
# Prints what is missing and exits 1; exits 0 when the glossary is whole.
#
#   tools/check_glossary.sh [SOURCE_ROOT [GLOSSARY]]
set -euo pipefail

root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
glossary="${2:-$root/docs/GLOSSARY.md}"
folders=(accountbook datapages foundation platform plugins shell valuation views outside tools)

if [ ! -f "$glossary" ]; then
  echo "check_glossary: no glossary at $glossary" >&2
  exit 1
fi
present=()
for f in "${folders[@]}"; do
  [ -d "$root/$f" ] && present+=("$root/$f")
done
if [ "${#present[@]}" -eq 0 ]; then
  echo "check_glossary: no product folders below $root" >&2
  exit 1
fi

missing=0
complain() {
  echo "GLOSSARY: $*" >&2
  missing=1
}

# Backquoted texts of the glossary.
declare -A named=()
quoted="$(grep -o '`[^`]*`' "$glossary" | tr -d '`' | sort -u)"
while IFS= read -r q; do
  [ -n "$q" ] && named["$q"]=1
done <<<"$quoted"

# 1. Page and window units, by their path without extension.
units="$(cd "$root" && find "${present[@]#"$root/"}" -type f \( -name '*.h' -o -name '*.cpp' \) \
  | grep -E '/(uFrame|frm|Frm)[^/]*\.(h|cpp)$' | sed -E 's/\.(h|cpp)$//' | sort -u)"
if [ -z "$units" ]; then
  complain "no page or window units found below $root (wrong source root?)"
fi
while IFS= read -r u; do
  [ -n "$u" ] || continue
  [ -n "${named[$u]:-}" ] || complain "unit $u is not named (write \`$u\` in its row)"
done <<<"$units"

# 2. Letters of the page classes.
letters="$(grep -rhoE --include='*.h' --include='*.cpp' \
  '\b(class|struct)[[:space:]]+T[Ff]und[A-Z]{3,}(Frame|DataItem|File|Data)\b' "${present[@]}" \
  | sed -E 's/^(class|struct)[[:space:]]+T[Ff]und//; s/(Frame|DataItem|File|Data)$//' | sort -u)"
while IFS= read -r l; do
  [ -n "$l" ] || continue
  [ -n "${named[$l]:-}" ] || complain "page letters $l (TFund${l}…) are not explained (write \`$l\` in its row)"
done <<<"$letters"

# 3. Unit paths named in the glossary that no longer exist.
prefix="$(IFS='|'; echo "${folders[*]}")"
path_form="^($prefix)/[A-Za-z0-9_./-]+$"
while IFS= read -r q; do
  [[ "$q" =~ $path_form ]] || continue
  p="${q%/}"
  [ -e "$root/$p" ] || [ -e "$root/$p.h" ] || [ -e "$root/$p.cpp" ] || complain "names $q, which does not exist"
done <<<"$quoted"

exit "$missing"
