# The Debian packages that the project needs, by purpose. Sourced by the other scripts.

LIBRARY_PACKAGES=(g++ cmake ninja-build pkg-config libavformat-dev libavcodec-dev libavutil-dev libswscale-dev
    libsfml-dev libgl-dev libx11-dev libxcb1-dev libexif-dev zlib1g-dev)
SIMULATOR_PACKAGES=(libgstrtspserver-1.0-dev libgstreamer-plugins-base1.0-dev gstreamer1.0-plugins-base
    gstreamer1.0-plugins-good gstreamer1.0-plugins-ugly iproute2 util-linux)
TEST_PACKAGES=(libgtest-dev libgmock-dev ffmpeg libimage-exiftool-perl xvfb libgl1-mesa-dri fonts-liberation locales)
BENCH_PACKAGES=(libopencv-core-dev libopencv-imgproc-dev ffmpeg)
FUZZ_PACKAGES=(clang libclang-rt-dev llvm iproute2 util-linux mount)
LINT_PACKAGES=(clang-format clang-tidy)

# Installs those of the named packages that are missing, through sudo unless run by root.
install_packages() {
    local package missing=() sudo=()
    for package in "$@"; do
        [[ $(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null) == installed ]] || missing+=("$package")
    done
    ((${#missing[@]})) || return 0
    ((EUID == 0)) || sudo=(sudo)
    echo "Installing ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
