#!/usr/bin/env bash
# The bundle's Turtle against the data of the LV2 vocabularies that lv2-dev installs, and every
# port of orcantalo.ttl as lv2info shows the plugin loaded from the bundle.
# Usage: check_bundle.sh BUNDLE_DIR
set -euo pipefail

bundle="$1"
vocabularies="${LV2_DATA_DIR:-/usr/lib/lv2}"
uri="https://orvantis.example/cantalo/plugins/orcantalo"

mapfile -t vocabulary_files < <(find "$vocabularies" -name '*.ttl' | sort)
report="$(sord_validate "${vocabulary_files[@]}" "$bundle"/*.ttl 2>&1)" || {
    echo "$report"
    exit 1
}
echo "$report" | tail -1
grep -q "Found 0 errors" <<<"$report" || { echo "$report"; exit 1; }

info="$(LV2_PATH="$(dirname "$bundle")" lv2info "$uri" 2>&1)"
mapfile -t symbols < <(sed -n 's/.*lv2:symbol "\([a-z_]*\)".*/\1/p' "$bundle/orcantalo.ttl")
ports="$(grep -c '^	Port [0-9]*:' <<<"$info" || true)"
if [[ "$ports" -ne "${#symbols[@]}" || "${#symbols[@]}" -lt 18 ]]; then
    echo "lv2info shows $ports ports, orcantalo.ttl declares ${#symbols[@]}:"
    echo "$info"
    exit 1
fi
for symbol in "${symbols[@]}"; do
    grep -q "Symbol: *$symbol\$" <<<"$info" || { echo "lv2info does not show $symbol"; echo "$info"; exit 1; }
done
grep -q "Has latency: *yes, reported by port 2" <<<"$info" || { echo "no latency port"; exit 1; }
grep -q "Binary: .*orcantalo.so" <<<"$info" || { echo "no binary"; exit 1; }
echo "lv2info shows all ${#symbols[@]} ports"
