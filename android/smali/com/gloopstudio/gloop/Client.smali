# The page's own requests go to the router; a link or a navigation to any other
# origin stays where it is (the app has no network permission anyway).
.class final Lcom/gloopstudio/gloop/Client;
.super Landroid/webkit/WebViewClient;
.source "Client.smali"

.field private final router:Lcom/gloopstudio/gloop/Router;


.method constructor <init>(Lcom/gloopstudio/gloop/Router;)V
    .registers 2
    invoke-direct {p0}, Landroid/webkit/WebViewClient;-><init>()V
    iput-object p1, p0, Lcom/gloopstudio/gloop/Client;->router:Lcom/gloopstudio/gloop/Router;
    return-void
.end method

.method public shouldInterceptRequest(Landroid/webkit/WebView;Landroid/webkit/WebResourceRequest;)Landroid/webkit/WebResourceResponse;
    .registers 5
    iget-object v0, p0, Lcom/gloopstudio/gloop/Client;->router:Lcom/gloopstudio/gloop/Router;
    invoke-interface {p2}, Landroid/webkit/WebResourceRequest;->getMethod()Ljava/lang/String;
    move-result-object v1
    invoke-interface {p2}, Landroid/webkit/WebResourceRequest;->getUrl()Landroid/net/Uri;
    move-result-object p1
    invoke-virtual {p1}, Landroid/net/Uri;->toString()Ljava/lang/String;
    move-result-object p1
    invoke-virtual {v0, v1, p1}, Lcom/gloopstudio/gloop/Router;->route(Ljava/lang/String;Ljava/lang/String;)Landroid/webkit/WebResourceResponse;
    move-result-object v0
    return-object v0
.end method

.method public shouldOverrideUrlLoading(Landroid/webkit/WebView;Landroid/webkit/WebResourceRequest;)Z
    .registers 4
    invoke-interface {p2}, Landroid/webkit/WebResourceRequest;->getUrl()Landroid/net/Uri;
    move-result-object v0
    invoke-virtual {v0}, Landroid/net/Uri;->toString()Ljava/lang/String;
    move-result-object v0
    invoke-static {v0}, Lcom/gloopstudio/gloop/Router;->ours(Ljava/lang/String;)Z
    move-result v0
    xor-int/lit8 v0, v0, 0x1
    return v0
.end method
