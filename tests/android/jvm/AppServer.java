import android.content.res.AssetManager;
import android.webkit.WebResourceResponse;
import com.gloopstudio.gloop.Router;
import com.sun.net.httpserver.HttpServer;
import java.io.InputStream;
import java.io.OutputStream;
import java.net.InetSocketAddress;
import java.nio.file.Path;

/**
 * The app's request router, from the APK's own dex, answering for a browser
 * test on localhost: the test hands each request's URL (header X-Url) and
 * method through; the answer is the router's, as the WebView would get it.
 * Prints the port, then serves until its standard input closes.
 *   java -cp ROUTER_JAR:FAKES:. AppServer ASSETS_DIR
 */
public final class AppServer {
  public static void main(String[] args) throws Exception {
    Router router = new Router(new AssetManager(Path.of(args[0])));
    HttpServer server = HttpServer.create(new InetSocketAddress("127.0.0.1", 0), 16);
    server.createContext("/", (exchange) -> {
      String url = exchange.getRequestHeaders().getFirst("X-Url");
      WebResourceResponse r = router.route(exchange.getRequestMethod(), url == null ? "" : url);
      String type = r.getMimeType() + (r.getEncoding() == null ? "" : "; charset=" + r.getEncoding());
      exchange.getResponseHeaders().set("Content-Type", type);
      exchange.getResponseHeaders().set("X-Reason", r.getReasonPhrase());
      try (InputStream in = r.getData()) {
        byte[] body = in.readAllBytes();
        exchange.sendResponseHeaders(r.getStatusCode(), body.length == 0 ? -1 : body.length);
        try (OutputStream out = exchange.getResponseBody()) {
          out.write(body);
        }
      }
    });
    server.start();
    System.out.println(server.getAddress().getPort());
    System.out.flush();
    while (System.in.read() >= 0) {}
    server.stop(0);
  }
}
