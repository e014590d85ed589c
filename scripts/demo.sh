#!/usr/bin/env bash
# Builds everything, starts the local stand-in server with a demo account and a synthetic
# market, lays out a program folder that points at it (build/demo) and starts stratdesk there.
# Without a display the program runs under Xvfb.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
if [ -z "${DISPLAY:-}" ]; then "$root/scripts/deps.sh" --display; else "$root/scripts/deps.sh"; fi
"$root/scripts/build.sh"

demo=$build/demo
mkdir -p "$demo/client" "$demo/dat"
cp -f "$build/bin/stratdesk" "$demo/"
cp -rf "$build/bin/help" "$build/bin/sound" "$demo/"
[ -x "$build/bin/refresher" ] && cp -f "$build/bin/refresher" "$demo/client/"
hubdir=$demo/hub
mkdir -p "$hubdir"
cp -f "$root/scripts/demo/hub.ini" "$hubdir/hub.ini"
printf '[sms]\noutbox=%s\n' "$hubdir/sms.txt" >> "$hubdir/hub.ini"
# The update package the server offers, signed with a key made here; the updater in client/
# trusts only that key.
"$root/scripts/make_demo_package.sh" "$hubdir/package" "$demo/client" "$build/bin/stratdesk" >/dev/null
printf '[update]\nversion=1\nsname=stratdesk\npackage=%s\n' "$hubdir/package" >> "$hubdir/hub.ini"

# The server picks a free port and says which.
coproc HUB { exec "$build/bin/hubserver" --port 0 --config "$hubdir/hub.ini" --data "$hubdir"; }
hubpid=$HUB_PID
trap 'kill $hubpid 2>/dev/null || true' EXIT
read -r line <&"${HUB[0]}"
port=${line##*:}
echo "demo: hubserver on 127.0.0.1:$port (account demo / demo1234; phone 13800138000, SMS codes in $hubdir/sms.txt)"

version=$(sed -n 's/^version=//p' "$hubdir/hub.ini" | head -1)
"$root/scripts/demo_settings.sh" "$demo" "$port" "${version:-1}"

cd "$demo"
if [ -n "${DISPLAY:-}" ]; then ./stratdesk; else xvfb-run -a -s "-screen 0 1600x1000x24" ./stratdesk; fi
