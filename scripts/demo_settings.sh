#!/usr/bin/env bash
# Writes the demo folder's para.ini and serverIP.ini so the program talks to the local server.
#
#   scripts/demo_settings.sh DEMO_DIR PORT [VERSION]
#
#   LOGIN_MODE   environment: the login mode (0 password, 1 phone); default 0.
set -euo pipefail
if [ $# -lt 2 ]; then
    sed -n '2,7p' "$0" >&2
    exit 2
fi
demo=$1
port=$2
version=${3:-1}

[ -f "$demo/para.ini" ] || cat > "$demo/para.ini" <<INI
[VERSION]
VERSION=${version}
INI
# The server address always follows the server started above, and the login mode is the one
# asked for on this run (the default one when none is given), whatever an earlier run left.
python3 - "$demo/para.ini" "$port" "${LOGIN_MODE:-0}" <<'PY'
import configparser, sys
path, port, mode = sys.argv[1], sys.argv[2], sys.argv[3]
c = configparser.RawConfigParser(); c.optionxform = str; c.read(path)
for sec, key, val in (("SERVERIP", "SERVERIP1", "127.0.0.1"), ("PORT", "PORT", port),
                      ("update", "ip", "127.0.0.1"), ("update", "port", port),
                      ("LOGIN_JIEMIAN", "nIndex", mode)):
    if not c.has_section(sec): c.add_section(sec)
    c.set(sec, key, val)
with open(path, "w") as f: c.write(f, space_around_delimiters=False)
PY
chmod 600 "$demo/para.ini"
# The trading terminals the broker dialog offers (the list is kept by hand in this file, in GB2312).
[ -f "$demo/quanshang.ini" ] || python3 - "$demo/quanshang.ini" <<'PY'
import sys
text = ("[QUANSHANG]\nTIJIAO_BUY=1\nTIJIAO_SELL=1\n"
        "[SELECT_QUANSHANG_NAME]\nNAME=通达信网上交易\n"
        "[QUANSHANG_NAME]\nNAME1=通达信网上交易\nNAME2=文华交易客户端\n")
open(sys.argv[1], "wb").write(text.encode("gb2312"))
PY
printf '[SERVER0]\nIP=127.0.0.1\nPORT=%s\n[SERVER1]\nIP=127.0.0.1\nPORT=%s\n[SERVER2]\nIP=127.0.0.1\nPORT=%s\n' \
  "$port" "$port" "$port" > "$demo/serverIP.ini"
