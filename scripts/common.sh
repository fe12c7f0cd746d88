# Shared by scripts/run and scripts/test: the Debian packages the project
# needs, and the build.

KVT_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
KVT_BUILD="$KVT_ROOT/build"

KVT_PACKAGES=(
    g++ cmake make pkg-config clang-format git
    qt6-base-dev qt6-translations-l10n libqt6sql6-sqlite
    qt6-multimedia-dev gstreamer1.0-plugins-good gstreamer1.0-pulseaudio
    unixodbc-dev libsqliteodbc sqlite3 libsqlite3-dev
    libespeak-ng-dev espeak-ng-data libsndfile1-dev libsoxr-dev
    libsodium-dev xdg-utils
    fonts-wqy-zenhei fonts-liberation2 fonts-dejavu-core
    python3 python3-fonttools
    libxcb1-dev libxcb-keysyms1-dev
    libxlsxwriter-dev libminizip-dev libfreexl-dev
)

kvt_install_deps() {
    local missing=() p
    for p in "${KVT_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends \
        "${missing[@]}"
}

# Every tracked source file must stand in the checked-in format.
kvt_check_format() {
    local bad=() f
    while IFS= read -r -d '' f; do
        clang-format --style=file "$KVT_ROOT/$f" | cmp -s - "$KVT_ROOT/$f" || bad+=("$f")
    done < <(git -C "$KVT_ROOT" ls-files -z -- '*.cpp' '*.h')
    if [ ${#bad[@]} -gt 0 ]; then
        echo "Not in the checked-in format (run clang-format -i on them):" >&2
        printf '  %s\n' "${bad[@]}" >&2
        return 1
    fi
}

kvt_build() {
    cmake -S "$KVT_ROOT" -B "$KVT_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build "$KVT_BUILD" -j "$(nproc)"
}
