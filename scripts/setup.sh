#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test, when missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config git clang-format
  libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev libstb-dev liblz4-dev android-libetc1-dev
  libsdl2-dev libopenal-dev libgles-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  librsvg2-bin fonts-comic-neue fonts-quicksand
  festival festvox-us-slt-hts libhtsengine-dev pocketsphinx pocketsphinx-en-us espeak-ng sox ffmpeg abcmidi musescore-general-soundfont
  xvfb xauth
  clang libclang-rt-14-dev
)
if [ "${GLOOP_WEB:-1}" = 1 ]; then
  packages+=(emscripten node-acorn chromium optipng webp)
  # The Android package (scripts/android-build.sh) and its checks, on the JVM too.
  packages+=(aapt android-framework-res zipalign apksigner dexdump libsmali-java enjarify default-jdk-headless unzip)
  # Node may come from elsewhere than Debian (with its own npm): only add Debian's when none is there.
  command -v npm >/dev/null 2>&1 || packages+=(nodejs npm)
fi

# Without their recommends: fluidsynth's would bring a Qt front end the build never uses.
lean=(fluidsynth)

missing() {
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
  done
}
mapfile -t missing < <(missing "${packages[@]}")
mapfile -t missing_lean < <(missing "${lean[@]}")
if [ ${#missing[@]} -gt 0 ] || [ ${#missing_lean[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]} ${missing_lean[*]}"
  sudo=""
  [ "$(id -u)" = 0 ] || sudo=sudo
  $sudo apt-get update -qq
  [ ${#missing[@]} -eq 0 ] || DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
  [ ${#missing_lean[@]} -eq 0 ] ||
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing_lean[@]}"
fi
