#!/usr/bin/env bash
# The glossary check must refuse a glossary that lost a unit's path or a page's letters, or that
# names a unit that does not exist, and must accept the glossary as it stands.
#   glossary_check_test.sh SOURCE_ROOT
set -uo pipefail
root="$1"
check="$root/tools/check_glossary.sh"
glossary="$root/docs/GLOSSARY.md"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

# expect_refusal NAME EXPECTED_TEXT: the check must fail on $work/g.md and name EXPECTED_TEXT.
expect_refusal() {
  local out
  if out="$(bash "$check" "$root" "$work/g.md" 2>&1)"; then
    echo "FAIL ($1): the check accepted the glossary" >&2
    failures=1
  elif ! grep -qF "$2" <<<"$out"; then
    echo "FAIL ($1): the check failed without naming $2:" >&2
    echo "$out" >&2
    failures=1
  fi
}

if ! out="$(bash "$check" "$root" "$glossary" 2>&1)"; then
  echo "FAIL: the glossary as it stands is refused:" >&2
  echo "$out" >&2
  failures=1
fi

# A unit's row gone: its path is named nowhere else.
grep -vF '`accountbook/frmLSYK`' "$glossary" >"$work/g.md"
expect_refusal "row of a window removed" "accountbook/frmLSYK"

# A page's letters no longer in backquotes (the row and the frame's path stay).
sed 's/`CPTJ`/CPTJ/g' "$glossary" >"$work/g.md"
expect_refusal "page letters unexplained" "CPTJ"

# A path the glossary names that does not exist.
{ cat "$glossary"; echo '| `XXXX` | - | - | - | `datapages/period/uFrameFundXXXX` | - | - |'; } >"$work/g.md"
expect_refusal "unit that does not exist" "datapages/period/uFrameFundXXXX"

exit "$failures"
