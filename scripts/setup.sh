#!/usr/bin/env bash
# Installs every Debian package the project needs. Safe to run again: it installs only what is missing.
set -euo pipefail

packages=(
    build-essential g++ clang libclang-rt-14-dev lld cmake ninja-build pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev
    zlib1g-dev libdeflate-dev libjpeg-dev libpng-dev libgif-dev libsqlite3-dev
    libcairo2-dev libfreetype-dev libfontconfig-dev libx11-dev libxext-dev libxtst-dev
    fonts-dejavu-core fonts-liberation2 fonts-symbola
    xvfb xauth poppler-utils ccache desktop-file-utils
    liblitehtml-dev libgumbo-dev libpcre2-dev unrtf libpango1.0-dev libglib2.0-dev
    python3 python3-webcolors xdg-utils
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
else
    echo "setup: these packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
    exit 1
fi

echo "setup: installing ${missing[*]}"
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
