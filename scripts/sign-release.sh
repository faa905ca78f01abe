#!/usr/bin/env bash
# Signs an installer for the updater with the release key:
#
#   scripts/sign-release.sh PRIVATE_KEY_FILE INSTALLER    writes INSTALLER.sig
#   scripts/sign-release.sh --new-key PRIVATE_KEY_FILE    makes a new release key
#
# Both print the public key for "Update_Public_Key" in the machine-wide Update.conf. The
# signature covers the installer's file name (product and version) with its bytes, so sign
# the file under the name the download server gives it. Keep the key file out of the
# repository (see README.md). ORVANE_SIGN_TOOL may name an already built orvane-sign-release.
set -euo pipefail

if [ "$#" -ne 2 ]; then
    echo "usage: $0 PRIVATE_KEY_FILE INSTALLER | $0 --new-key PRIVATE_KEY_FILE" >&2
    exit 2
fi

root=$(cd "$(dirname "$0")/.." && pwd)
tool=${ORVANE_SIGN_TOOL:-"$root/build/bin/orvane-sign-release"}
if [ ! -x "$tool" ]; then
    cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$root/build" --target orvane-sign-release >/dev/null
fi
exec "$tool" "$1" "$2"
