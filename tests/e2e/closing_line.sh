#!/usr/bin/env bash
# The runner of the end-to-end scripts (lib/closing_line.sh) passes a
# script only when it did its work to the end: a script that stops half
# way with status 0 fails, whether by exit in its body, in a helper it
# sources; a page test whose run returned early likewise; a closing line
# followed by a failure fails; skipping (77) stays skipping.
set -u
export PYTHONDONTWRITEBYTECODE=1
tests=$(cd "${2:-$(dirname "$0")/..}" && pwd)
runner="$tests/e2e/lib/closing_line.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# Each case: a name, the status the runner must give, and the script's
# body (one line; "\n" separates its lines).
while IFS='|' read -r name wanted body; do
    printf '%b\n' "$body" >"$work/$name.sh"
    printf 'helper() { echo "in the helper"; exit 0; }\n' >"$work/helper.sh"
    (cd "$work" && bash "$runner" bash "$work/$name.sh" >"$work/$name.out" 2>&1)
    status=$?
    if [ "$status" != "$wanted" ]; then
        echo "FAIL: $name: status $status, wanted $wanted; its output:"
        cat "$work/$name.out"
        failures=$((failures + 1))
    fi
done <<'CASES'
whole|0|echo "-- first"\necho "-- second"\necho passed
exit 0 half way|1|set -eu\necho "-- first"\nexit 0\necho "-- second"\necho passed
exit 0 in a sourced helper|1|set -eu\n. ./helper.sh\necho "-- first"\nhelper\necho passed
no closing line|1|echo "-- first"\necho "-- second"
closing line not last|1|echo passed\necho "-- more"
closing line, then a failure|1|echo passed\nexit 1
a failure keeps its status|3|echo "-- first"\nexit 3
closing line among others|1|echo "all passed"
skipped|77|echo "nothing to test: skipped"\nexit 77
closing line on standard error only|1|echo "-- first"\necho passed >&2
CASES

# A page test passes only when its run returned: one that ends with 0
# before its last check fails. (The page tests' library needs Python's
# websocket, which a machine without the page tests may lack.)
page_cases=("half way|1|sys.exit(0)" "whole|0|pass")
/usr/bin/python3 -c "import websocket" 2>/dev/null || page_cases=()
for case in "${page_cases[@]}"; do
    IFS='|' read -r name wanted stop <<<"$case"
    printf 'import sys\nsys.path.insert(0, "%s/web")\nfrom cdp import main\n\n\ndef run():\n    print("-- first")\n    %s\n    print("-- last check")\n\n\nmain(run, "usage", 0)\n' \
        "$tests" "$stop" >"$work/page.py"
    bash "$runner" /usr/bin/python3 "$work/page.py" >"$work/page.out" 2>&1
    status=$?
    if [ "$status" != "$wanted" ]; then
        echo "FAIL: page test $name: status $status, wanted $wanted; its output:"
        cat "$work/page.out"
        failures=$((failures + 1))
    fi
done

# The runner shows the script's output.
printf 'echo "-- a section"\necho passed\n' >"$work/shown.sh"
bash "$runner" bash "$work/shown.sh" | grep -qx -- "-- a section" || {
    echo "FAIL: the runner hides the script's output"
    failures=$((failures + 1))
}
[ "$failures" = 0 ] || exit 1
echo passed
