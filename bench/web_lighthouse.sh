#!/usr/bin/env bash
# Lighthouse's scores for the web page, desktop and mobile (figures, not a
# test): serves build-web/ with gzip as `bash scripts/web.sh serve` does,
# and runs Lighthouse from npm (installed into build-web/lighthouse/ at
# the first run) against Debian's headless Chromium.
# usage: bash bench/web_lighthouse.sh [BUILD_WEB_FOLDER]
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build-web}" && pwd)
tools=$build/lighthouse
if [ ! -x "$tools/node_modules/.bin/lighthouse" ]; then
    mkdir -p "$tools"
    (cd "$tools" && npm install --no-audit --no-fund lighthouse@12 >/dev/null)
fi
port=$((20000 + RANDOM % 20000))
python3 "$top/scripts/web_serve.py" "$build" "$port" 2>/dev/null &
server=$!
trap 'kill "$server"' EXIT
sleep 1
flags="--headless=new --no-sandbox --disable-gpu --disable-quic --no-first-run --disable-background-networking"
flags="$flags --disable-component-update --disable-sync"
for form in desktop mobile; do
    preset=""
    [ "$form" = desktop ] && preset="--preset=desktop"
    report=$(mktemp)
    CHROME_PATH=/usr/bin/chromium "$tools/node_modules/.bin/lighthouse" "http://127.0.0.1:$port/" $preset \
        --chrome-flags="$flags" --only-categories=performance,accessibility,best-practices,seo \
        --output=json --output-path="$report" --quiet || true
    node -e '
        const r = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8"));
        const c = r.categories, a = r.audits;
        const score = k => c[k] && c[k].score !== null ? Math.round(c[k].score * 100) : "-";
        const failed = Object.values(a).filter(x => x.score !== null && x.score < 1 &&
            x.scoreDisplayMode === "binary").map(x => x.id);
        console.log(process.argv[2].padEnd(8), "performance", score("performance"), " accessibility",
            score("accessibility"), " best practices", score("best-practices"), " SEO", score("seo"),
            " TBT", a["total-blocking-time"].displayValue, " LCP", a["largest-contentful-paint"].displayValue,
            " CLS", a["cumulative-layout-shift"].displayValue,
            failed.length ? " failed: " + failed.join(", ") : "");
    ' "$report" "$form"
    rm -f "$report"
done
