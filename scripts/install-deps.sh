#!/bin/sh
# Installs the Debian packages the build and the tests need, only those that
# are missing. Runs apt-get through sudo when not root.
set -eu
packages="build-essential cmake ninja-build pkg-config libncurses-dev libpng-dev zlib1g-dev libsdl2-dev
  libgtest-dev libgmock-dev libbenchmark-dev console-setup-linux tmux socat clang libclang-rt-14-dev
  libreoffice-calc-nogui libreoffice-base-drivers python3-dbfread python3-dbf python3-numpy
  xvfb xdotool x11-apps"
missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing:$missing"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $missing
