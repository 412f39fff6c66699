// The API check itself: on small dex listings it finds a method, a class or an
// override newer than the minimum SDK, and one that is not there at all, and
// passes what is old enough (the same name at another level by its parameters).
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { check, readApi } from "./api_check.mjs";

const here = path.dirname(new URL(import.meta.url).pathname);
const api = readApi(fs.readFileSync(
  path.join(here, "node_modules/@nativescript/types-android/lib/android/android-platform-21-37-merged.d.ts"), "utf8"));

const call = (ref) => `|0000: invoke-virtual {v0}, ${ref} // method@0000\n`;
const cases = [
  // [what, dex listing, minimum SDK, whether it is a problem (1) or not (0)]
  ["an old method", call("Landroid/webkit/WebView;.loadUrl:(Ljava/lang/String;)V"), 21, 0],
  ["inherited from a framework class", call("Landroid/app/Activity;.getAssets:()Landroid/content/res/AssetManager;"), 21, 0],
  ["a method newer than the minimum", call("Landroid/webkit/WebView;.setRendererPriorityPolicy:(IZ)V"), 24, 1],
  ["the same method at its level", call("Landroid/webkit/WebView;.setRendererPriorityPolicy:(IZ)V"), 26, 0],
  ["a method that is not there", call("Landroid/webkit/WebView;.loadGloop:(Ljava/lang/String;)V"), 24, 1],
  ["a class newer than the minimum", "  Superclass        : 'Landroid/webkit/ServiceWorkerClient;'\n", 23, 1],
  ["a class that is not there", "  Superclass        : 'Landroid/webkit/GloopClient;'\n", 24, 1],
  ["an old field", "|0000: sget v0, Landroid/view/WindowManager$LayoutParams;.FLAG_FULLSCREEN:I // field@0000\n", 21, 0],
  ["an override of a newer overload",
    "\nClass #0            -\n  Superclass        : 'Landroid/webkit/WebViewClient;'\n  Virtual methods   -\n" +
    "    #0              : (in Lx;)\n      name          : 'shouldOverrideUrlLoading'\n" +
    "      type          : '(Landroid/webkit/WebView;Landroid/webkit/WebResourceRequest;)Z'\n", 23, 1],
  ["an override of the old overload",
    "\nClass #0            -\n  Superclass        : 'Landroid/webkit/WebViewClient;'\n  Virtual methods   -\n" +
    "    #0              : (in Lx;)\n      name          : 'shouldOverrideUrlLoading'\n" +
    "      type          : '(Landroid/webkit/WebView;Ljava/lang/String;)Z'\n", 21, 0],
];
let failed = 0;
for (const [what, dump, min, expected] of cases) {
  const { problems } = check(api, dump, min);
  try {
    assert.equal(problems.length > 0, expected > 0, `${what}: ${JSON.stringify(problems)}`);
    console.log(`ok    ${what}`);
  } catch (e) {
    failed++;
    console.log(`FAIL  ${e.message}`);
  }
}
console.log(`${cases.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
