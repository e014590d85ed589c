#!/bin/sh
# Builds a demo update package folder for hubserver (its setting update/package) and the key
# the updater trusts.
#
#   scripts/make_demo_package.sh PACKAGE_DIR CLIENT_DIR [FILE...]
#
#   PACKAGE_DIR  folder of the package: created when missing; FILEs are copied into it, and
#                every file in it gets a detached Ed25519 signature NAME.sig (the updater
#                installs no file without one; NAME.sig files themselves are not installed).
#   CLIENT_DIR   the installation's client/ folder (beside the updater): receives the public
#                key as refresher.pub.
#   FILE...      files to put into the package (e.g. build/bin/stratdesk); optional when
#                PACKAGE_DIR already holds them.
#
#   UPDATE_KEY   environment: the private key (PEM). Default: PACKAGE_DIR/../update_key.pem.
#                Generated when missing; it never goes into the package or CLIENT_DIR.
set -eu

if [ $# -lt 2 ]; then
    sed -n '2,17p' "$0" >&2
    exit 2
fi
package=$1
client=$2
shift 2
command -v openssl >/dev/null 2>&1 || { echo "make_demo_package: openssl is needed" >&2; exit 1; }

mkdir -p "$package" "$client"
key=${UPDATE_KEY:-$(cd "$package/.." && pwd)/update_key.pem}
if [ ! -f "$key" ]; then
    (umask 077 && openssl genpkey -algorithm ed25519 -out "$key")
    echo "make_demo_package: new signing key $key"
fi

for f in "$@"; do
    cp -p "$f" "$package/"
done

for f in "$package"/*; do
    [ -f "$f" ] || continue
    case $f in *.sig) continue ;; esac
    openssl pkeyutl -sign -inkey "$key" -rawin -in "$f" -out "$f.sig"
    echo "make_demo_package: signed $(basename "$f")"
done

openssl pkey -in "$key" -pubout -out "$client/refresher.pub"
echo "make_demo_package: public key in $client/refresher.pub"
