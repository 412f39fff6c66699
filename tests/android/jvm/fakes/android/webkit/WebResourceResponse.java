package android.webkit;

import java.io.InputStream;
import java.util.Map;

/** The framework's answer to an intercepted request, with its checks on status and reason. */
public class WebResourceResponse {
  private final String mimeType, encoding, reasonPhrase;
  private final int statusCode;
  private final Map<String, String> headers;
  private final InputStream data;

  public WebResourceResponse(String mimeType, String encoding, int statusCode, String reasonPhrase,
                             Map<String, String> responseHeaders, InputStream data) {
    if (statusCode < 100 || statusCode > 599 || (statusCode > 299 && statusCode < 400))
      throw new IllegalArgumentException("statusCode can't be " + statusCode);
    if (reasonPhrase == null || reasonPhrase.trim().isEmpty())
      throw new IllegalArgumentException("reasonPhrase can't be empty");
    this.mimeType = mimeType;
    this.encoding = encoding;
    this.statusCode = statusCode;
    this.reasonPhrase = reasonPhrase;
    this.headers = responseHeaders;
    this.data = data;
  }

  public String getMimeType() { return mimeType; }
  public String getEncoding() { return encoding; }
  public int getStatusCode() { return statusCode; }
  public String getReasonPhrase() { return reasonPhrase; }
  public Map<String, String> getResponseHeaders() { return headers; }
  public InputStream getData() { return data; }
}
