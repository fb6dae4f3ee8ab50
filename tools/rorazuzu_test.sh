#!/bin/sh
# Runs the demo package's RORAZUZU on a hand-off block with result code 5 and background 1,
# once with wordview-handoff and once with od and dd only, choosing request 3 each time. The
# block is named by WORDVIEW_HANDOFF, as wordview hands it over. A stand-in wordview records
# the block it is started with and the settings it was passed, among them the code page
# (WORDVIEW_CODE_PAGE, 437 when unset), which must be CODE-PAGE.
#   rorazuzu_test.sh RORAZUZU WORDVIEW-HANDOFF [CODE-PAGE]
set -u
script=$1
handoff_tool=$2
code_page=${3:-437}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL ($1): $2" >&2
  failures=$((failures + 1))
}

for variant in tool od; do
  build=$work/$variant/build
  mkdir -p "$build/tools" "$work/$variant/run"
  {
    printf '#!/bin/sh\necho STARTED; od -An -tu1 "$WORDVIEW_HANDOFF"\n'
    printf 'echo "printer $WORDVIEW_PRINTER"; echo "code page ${WORDVIEW_CODE_PAGE:-437}"\n'
  } > "$build/wordview"
  chmod +x "$build/wordview"
  [ "$variant" = tool ] && cp "$handoff_tool" "$build/tools/wordview-handoff"
  cd "$work/$variant/run" || exit 1
  printf '\005\011\000\000\000\000\001\000\000\000\000\000\000\007\000\000' > BLOCK.BIN
  output=$(printf 'x\n3\n' | env -u WORDVIEW_CODE_PAGE WORDVIEW_BUILD_DIR="$build" PATH=/usr/bin:/bin \
    WORDVIEW_HANDOFF=BLOCK.BIN WORDVIEW_PRINTER=file:CHOSEN.PRN \
    WORDVIEW_PRINTED="wordview: 2 print jobs appended to /home/somebody/with/a/rather/long/path/to/the/package/CHOSEN.PRN" \
    sh "$script")
  case $output in
    *"result code        5: on to the next program"*) ;;
    *) fail "$variant" "result code not shown: $output" ;;
  esac
  case $output in
    *"background colour  1: blue"*) ;;
    *) fail "$variant" "background colour not shown" ;;
  esac
  case $output in
    *"Please type 0, 3 or q."*) ;;
    *) fail "$variant" "an invalid choice was not refused" ;;
  esac
  case $output in
    *"wordview printed:"*"2 print jobs appended to"*"/home/somebody/"*"CHOSEN.PRN"*) ;;
    *) fail "$variant" "where the print jobs went was not shown: $output" ;;
  esac
  case $output in
    *"printer file:CHOSEN.PRN"*) ;;
    *) fail "$variant" "the printer setting was not passed on" ;;
  esac
  case $output in
    *"code page $code_page"*) ;;
    *) fail "$variant" "wordview not started in code page $code_page" ;;
  esac
  long=$(printf '%s\n' "$output" | sed 's/\x1b\[[0-9;?]*[A-Za-z]//g' | awk 'length > 80')
  [ -z "$long" ] || fail "$variant" "a line wider than 80 columns: $long"
  bytes=$(printf '%s\n' "$output" | sed -n '/STARTED/{n;p;}' | tr -s ' ')
  [ "$bytes" = " 3 9 0 0 0 0 1 0 0 0 0 0 0 7 0 0" ] ||
    fail "$variant" "wordview not started with request 3 and the other bytes kept: '$bytes'"
done
exit "$failures"
