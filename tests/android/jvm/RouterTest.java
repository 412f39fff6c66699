import android.content.res.AssetManager;
import android.webkit.WebResourceResponse;
import com.gloopstudio.gloop.Router;
import java.io.IOException;
import java.io.InputStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Map;
import java.util.stream.Stream;

/**
 * The app's request router, from the APK's own dex, over the APK's unpacked
 * assets: every file of the page is served whole with its type; bad paths,
 * other origins and other methods are refused and never reach the assets.
 *   java -cp ROUTER_JAR:FAKES:. RouterTest ASSETS_DIR
 */
public final class RouterTest {
  static final String ORIGIN = "https://appassets.androidplatform.net/";
  static int passed = 0, failed = 0;

  static void check(boolean ok, String what) {
    if (ok) {
      passed++;
    } else {
      failed++;
      System.out.println("FAIL  " + what);
    }
  }

  // The type each kind of file of the page must come with, written out here
  // rather than read from the router.
  static final Map<String, String> TYPES = Map.ofEntries(
      Map.entry("html", "text/html"), Map.entry("js", "text/javascript"), Map.entry("css", "text/css"),
      Map.entry("json", "application/json"), Map.entry("webmanifest", "application/manifest+json"),
      Map.entry("wasm", "application/wasm"), Map.entry("png", "image/png"), Map.entry("webp", "image/webp"),
      Map.entry("ogg", "audio/ogg"), Map.entry("wav", "audio/wav"), Map.entry("txt", "text/plain"),
      Map.entry("data", "application/octet-stream"), Map.entry("dxt5", "application/octet-stream"),
      Map.entry("etc1", "application/octet-stream"));

  static byte[] body(WebResourceResponse r) throws IOException {
    try (InputStream in = r.getData()) {
      return in.readAllBytes();
    }
  }

  public static void main(String[] args) throws Exception {
    Path assets = Path.of(args[0]);
    Path site = assets.resolve("site");
    AssetManager manager = new AssetManager(assets);
    Router router = new Router(manager);

    // Every file, whole, with its type; text as UTF-8.
    List<Path> files;
    try (Stream<Path> walk = Files.walk(site)) {
      files = walk.filter(Files::isRegularFile).sorted().toList();
    }
    check(files.size() > 20, "the assets hold the page (" + files.size() + " files)");
    for (Path file : files) {
      String rel = site.relativize(file).toString().replace('\\', '/');
      String ext = rel.substring(rel.lastIndexOf('.') + 1);
      WebResourceResponse r = router.route("GET", ORIGIN + rel);
      check(r.getStatusCode() == 200, rel + ": status " + r.getStatusCode());
      check(TYPES.containsKey(ext) && TYPES.get(ext).equals(r.getMimeType()),
            rel + ": served as " + r.getMimeType() + ", not " + TYPES.get(ext));
      boolean text = r.getMimeType().startsWith("text/") || r.getMimeType().endsWith("json");
      check(text ? "utf-8".equals(r.getEncoding()) : r.getEncoding() == null, rel + ": encoding " + r.getEncoding());
      check(Arrays.equals(body(r), Files.readAllBytes(file)), rel + ": not served whole");
    }

    // The page itself, however its URL is written.
    byte[] index = Files.readAllBytes(site.resolve("index.html"));
    for (String url : new String[] {ORIGIN, ORIGIN + "?debug", ORIGIN + "index.html?scenario=menu_shot#x",
                                    ORIGIN + "#top"}) {
      WebResourceResponse r = router.route("GET", url);
      check(r.getStatusCode() == 200 && "text/html".equals(r.getMimeType()) && Arrays.equals(body(r), index),
            url + ": not the page");
    }

    // Refused before the assets are asked: paths that are not plain, and other origins.
    String[][] refused = {
      {"GET", ORIGIN + "../AndroidManifest.xml"}, {"GET", ORIGIN + "art/../index.html"},
      {"GET", ORIGIN + "art/..%2findex.html"}, {"GET", ORIGIN + "%2e%2e/index.html"},
      {"GET", ORIGIN + "index%2ehtml"}, {"GET", ORIGIN + "art\\..\\index.html"}, {"GET", ORIGIN + "art\\x.png"},
      {"GET", ORIGIN + ".hidden"}, {"GET", ORIGIN + "art/.x.png"}, {"GET", ORIGIN + "a..b.png"},
      {"GET", ORIGIN + "/index.html"}, {"GET", ORIGIN + "art//x.png"}, {"GET", ORIGIN + "art/"},
      {"GET", ORIGIN + "index.html%00.png"}, {"GET", ORIGIN + "ind ex.html"}, {"GET", ORIGIN + "caf\u00e9.png"},
      {"GET", ORIGIN + "a".repeat(600)},
      {"GET", "http://appassets.androidplatform.net/index.html"},
      {"GET", "https://appassets.androidplatform.net.example/index.html"},
      {"GET", "https://example.com/index.html"}, {"GET", "https://example.com/?u=" + ORIGIN},
      {"GET", "file:///android_asset/site/index.html"}, {"GET", "content://com.gloopstudio.gloop/index.html"},
      {"GET", "https://user@appassets.androidplatform.net/index.html"},
    };
    for (String[] req : refused) {
      int before = manager.opened.size();
      WebResourceResponse r = router.route(req[0], req[1]);
      check(r.getStatusCode() == 403 && body(r).length == 0, req[1] + ": status " + r.getStatusCode());
      check(manager.opened.size() == before,
            req[1] + ": the assets were asked for " + manager.opened.subList(before, manager.opened.size()));
    }
    for (String method : new String[] {"POST", "PUT", "DELETE", "get"}) {
      WebResourceResponse r = router.route(method, ORIGIN + "index.html");
      check(r.getStatusCode() == 405, method + ": status " + r.getStatusCode());
    }
    // A plain path that is not there.
    for (String rel : new String[] {"nothere.js", "art/nothere.png", "icons"}) {
      WebResourceResponse r = router.route("GET", ORIGIN + rel);
      check(r.getStatusCode() == 404 && body(r).length == 0, rel + ": status " + r.getStatusCode());
    }
    // Only what the page is made of: site/ and nothing beside it.
    check(manager.opened.stream().allMatch((n) -> n.startsWith("site/")), "asked outside site/: " + manager.opened);
    check(Router.ours(ORIGIN + "x") && !Router.ours("https://example.com/"), "which URLs are the app's own");

    System.out.println("router: " + files.size() + " files of the page served");
    System.out.println(passed + " passed, " + failed + " failed");
    System.exit(failed == 0 ? 0 : 1);
  }
}
