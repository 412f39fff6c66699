#!/usr/bin/env bash
# Builds the Android package from the built page (scripts/web-build.sh) with
# Debian's tools alone: the shell's smali assembled into a dex, the manifest and
# the icon linked against Debian's framework-res.apk, the page as assets/site/,
# aligned and signed.
#   scripts/android-build.sh [SITE_DIR [OUT_DIR]]   (defaults: build/web/site, build/android)
# Signing: a release key when GLOOP_ANDROID_KEYSTORE is set (with
# GLOOP_ANDROID_KEY_ALIAS, and the passwords in GLOOP_ANDROID_KEYSTORE_PASS and,
# when it differs, GLOOP_ANDROID_KEY_PASS, read from the environment by apksigner);
# otherwise a debug key made in OUT_DIR on the first build and kept there.
# Writes OUT_DIR/gloop.apk.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
site="$(realpath -m "${1:-$root/build/web/site}")"
out="$(realpath -m "${2:-$root/build/android}")"
min_sdk=24
target_sdk=29
framework=/usr/share/android-framework-res/framework-res.apk

fail() {
  echo "android-build: $*" >&2
  exit 1
}
for tool in aapt zipalign apksigner smali keytool; do
  command -v "$tool" >/dev/null || fail "$tool is missing: scripts/setup.sh installs it"
done
[ -f "$framework" ] || fail "$framework is missing: apt-get install android-framework-res"
[ -f "$site/index.html" ] || fail "no page in $site: run scripts/web-build.sh first"
for icon in "$site/icons/icon-192.png"; do
  [ -f "$icon" ] || fail "$icon is missing: the page was built without its icons"
done

# The app's id is the one the game's store link names.
package=$(sed -n 's/^ *"storePackageId": *"\([A-Za-z0-9_.]*\)".*/\1/p' "$root/assets/settings.json")
[ -n "$package" ] || fail "assets/settings.json names no storePackageId"
grep -q "package=\"$package\"" "$root/android/AndroidManifest.xml" ||
  fail "android/AndroidManifest.xml is not for $package, the id assets/settings.json names"

version_code=${GLOOP_ANDROID_VERSION_CODE:-1}
version_name=${GLOOP_ANDROID_VERSION_NAME:-$(git -C "$root" describe --always --dirty 2>/dev/null || echo dev)}
[[ "$version_code" =~ ^[0-9]{1,9}$ ]] || fail "GLOOP_ANDROID_VERSION_CODE must be a number, not $version_code"

work="$out/work"
rm -rf "$work"
mkdir -p "$work/assets" "$work/res/drawable"

# The page as it is served, less what only a web server uses.
cp -r "$site" "$work/assets/site"
rm -f "$work/assets/site/build.txt"
# aapt leaves out names it takes for tools' leftovers: every file must get in.
if find "$work/assets/site" -name '.*' -o -name '_*' -o -name '*~' | grep -q .; then
  fail "the page has a file aapt would leave out (a name starting with . or _, or ending in ~)"
fi
cp "$site/icons/icon-192.png" "$work/res/drawable/icon.png"

smali a --api "$min_sdk" -o "$work/classes.dex" "$root/android/smali"

aapt package -f -M "$root/android/AndroidManifest.xml" -S "$work/res" -A "$work/assets" -I "$framework" \
  --min-sdk-version "$min_sdk" --target-sdk-version "$target_sdk" \
  --version-code "$version_code" --version-name "$version_name" \
  -F "$work/unaligned.apk"
(cd "$work" && aapt add unaligned.apk classes.dex >/dev/null)
zipalign -f -p 4 "$work/unaligned.apk" "$work/aligned.apk"

if [ -n "${GLOOP_ANDROID_KEYSTORE:-}" ]; then
  [ -f "$GLOOP_ANDROID_KEYSTORE" ] || fail "GLOOP_ANDROID_KEYSTORE: no keystore at $GLOOP_ANDROID_KEYSTORE"
  [ -n "${GLOOP_ANDROID_KEY_ALIAS:-}" ] || fail "GLOOP_ANDROID_KEY_ALIAS is not set (the release key's alias)"
  [ -n "${GLOOP_ANDROID_KEYSTORE_PASS:-}" ] || fail "GLOOP_ANDROID_KEYSTORE_PASS is not set"
  keystore="$GLOOP_ANDROID_KEYSTORE"
  alias="$GLOOP_ANDROID_KEY_ALIAS"
  key_pass_var=GLOOP_ANDROID_KEY_PASS
  [ -n "${GLOOP_ANDROID_KEY_PASS:-}" ] || key_pass_var=GLOOP_ANDROID_KEYSTORE_PASS
  echo "android-build: signing with the release key $alias"
else
  # A debug key of this build folder's own, with a password made for it: reused
  # by later builds, so an installed debug build updates in place.
  keys="$out/debug-key"
  keystore="$keys/debug.p12"
  alias=debug
  if [ ! -f "$keystore" ]; then
    rm -rf "$keys"
    mkdir -p "$keys"
    chmod 700 "$keys"
    (umask 077 && head -c 24 /dev/urandom | base64 | tr -d '/+=' >"$keys/password")
    GLOOP_DEBUG_KEY_PASS=$(cat "$keys/password") keytool -genkeypair -keystore "$keystore" -storetype PKCS12 \
      -storepass:env GLOOP_DEBUG_KEY_PASS -alias "$alias" -keyalg RSA -keysize 2048 -validity 10000 \
      -dname "CN=Gloop debug" >/dev/null 2>&1 || fail "keytool could not make the debug key in $keys"
  fi
  GLOOP_ANDROID_KEYSTORE_PASS=$(cat "$keys/password")
  export GLOOP_ANDROID_KEYSTORE_PASS
  key_pass_var=GLOOP_ANDROID_KEYSTORE_PASS
  echo "android-build: signing with the debug key in $keys (not for a store)"
fi
apksigner sign --ks "$keystore" --ks-key-alias "$alias" --ks-pass env:GLOOP_ANDROID_KEYSTORE_PASS \
  --key-pass "env:$key_pass_var" --min-sdk-version "$min_sdk" --out "$out/gloop.apk" "$work/aligned.apk"
rm -f "$out/gloop.apk.idsig"
echo "android-build: $out/gloop.apk ($(stat -c %s "$out/gloop.apk") bytes)"
