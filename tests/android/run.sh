#!/usr/bin/env bash
# Builds the Android package from the built page and checks what can be checked
# without a device: the package's badging, signature and alignment, that its
# dex opens, that every framework reference exists at the minimum SDK, the
# router's own code (the dex made a jar) on the JVM, and the page played in
# Chromium through that router from the APK's unpacked assets.
#   tests/android/run.sh [SITE_DIR [OUT_DIR]]
# Exit 77 (a skip for ctest) when there is no page built yet.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
site="${1:-$root/build/web/site}"
out="$(realpath -m "${2:-$root/build/android}")"
if [ ! -f "$site/index.html" ]; then
  echo "android tests: no page in $site (run scripts/web-build.sh first): skipped" >&2
  exit 77
fi
for tool in aapt dexdump apksigner zipalign enjarify javac java node; do
  command -v "$tool" >/dev/null || { echo "android tests: $tool is missing: scripts/setup.sh installs it" >&2; exit 1; }
done
min_sdk=24
passed=0
failed=0
ok() {
  echo "ok    $1"
  passed=$((passed + 1))
}
bad() {
  echo "FAIL  $1"
  failed=$((failed + 1))
}

start=$(date +%s%N)
"$root/scripts/android-build.sh" "$site" "$out"
apk="$out/gloop.apk"
echo "android tests: built in $((($(date +%s%N) - start) / 1000000)) ms, $(stat -c %s "$apk") bytes"
check="$out/check"
rm -rf "$check"
mkdir -p "$check/apk"

# What a device reads first: the id, the activity it launches, landscape, the SDKs.
badging=$(aapt dump badging "$apk")
want=("package: name='com.gloopstudio.gloop'" "launchable-activity: name='com.gloopstudio.gloop.Shell'"
      "sdkVersion:'$min_sdk'" "targetSdkVersion:'29'" "uses-feature: name='android.hardware.screen.landscape'"
      "application-label:'Gloop'")
missing=""
for w in "${want[@]}"; do grep -qF "$w" <<<"$badging" || missing+=" [$w]"; done
if [ -z "$missing" ]; then ok "aapt dump badging"; else bad "aapt dump badging lacks$missing"; fi
# No permission at all: no network, nothing else.
perms=$(aapt dump permissions "$apk" | grep -c "uses-permission" || true)
if [ "$perms" = 0 ]; then ok "asks no permission"; else bad "asks $perms permissions"; fi
orientation=$(aapt dump xmltree "$apk" AndroidManifest.xml | grep -c 'screenOrientation(0x0101001e)=(type 0x10)0x6' || true)
if [ "$orientation" = 1 ]; then ok "the activity is sensor landscape"; else bad "the activity is not sensor landscape"; fi

if apksigner verify --min-sdk-version "$min_sdk" "$apk"; then ok "apksigner verify"; else bad "apksigner verify"; fi
if zipalign -c -p 4 "$apk"; then ok "zipalign -c"; else bad "zipalign -c"; fi

(cd "$check/apk" && unzip -q "$apk")
if dexdump -d -a "$check/apk/classes.dex" >"$check/dexdump.txt" 2>"$check/dexdump.err" &&
   ! grep -qi "failure\|error" "$check/dexdump.err"; then
  ok "dexdump opens the dex"
else
  bad "dexdump: $(head -3 "$check/dexdump.err")"
fi

# The page reaches the bridge as window.GloopApp.quit(), as the Chromium test
# below stands it in: the WebView shows JavaScript only a method marked
# @JavascriptInterface.
if grep -q 'const-string v[0-9]*, "GloopApp"' "$check/dexdump.txt" &&
   grep -A1 "Annotations on method #[0-9]* 'quit'" "$check/dexdump.txt" | grep -q "VISIBILITY_RUNTIME Landroid/webkit/JavascriptInterface;"; then
  ok "the bridge is window.GloopApp, its quit() reachable from the page"
else
  bad "the bridge is not window.GloopApp with a quit() marked @JavascriptInterface"
fi

# The framework's API by level (a pinned npm package).
if [ ! -d "$here/node_modules/@nativescript/types-android" ]; then
  (cd "$here" && npm ci --no-audit --no-fund)
fi
if node "$here/api_check.mjs" "$check/dexdump.txt" "$min_sdk"; then ok "framework references at API $min_sdk"; else bad "framework references at API $min_sdk"; fi
if node "$here/api_check_test.mjs"; then ok "the API check finds what is missing"; else bad "the API check"; fi

# The router's own code, from the APK's dex, against fakes of the framework.
# (enjarify needs Debian's python3, whatever python3 comes first on the PATH.)
PYTHON=/usr/bin/python3 enjarify -f -o "$check/app.jar" "$check/apk/classes.dex" >/dev/null
mkdir -p "$check/fakes" "$check/tests"
javac -d "$check/fakes" $(find "$here/jvm/fakes" -name '*.java')
javac -cp "$check/app.jar:$check/fakes" -d "$check/tests" "$here/jvm/RouterTest.java" "$here/jvm/AppServer.java"
classpath="$check/app.jar:$check/fakes:$check/tests"
if java -cp "$classpath" RouterTest "$check/apk/assets"; then ok "the router on the JVM"; else bad "the router on the JVM"; fi

# The page in Chromium through that router (the browser tests' node_modules).
if [ ! -d "$root/tests/browser/node_modules/playwright-core" ]; then
  (cd "$root/tests/browser" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund)
fi
if node "$here/app_page_test.mjs" "$check/apk/assets" "$classpath" "$root/android/smali/com/gloopstudio/gloop/Shell.smali" \
     "$out/shots"; then
  ok "the app's page in Chromium"
else
  bad "the app's page in Chromium"
fi

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
