# A service worker's fetches do not pass the WebView's client: they come here,
# to the same router (the page registers none inside the app, but one left
# registered would still be answered from the APK alone).
.class final Lcom/gloopstudio/gloop/Workers;
.super Landroid/webkit/ServiceWorkerClient;
.source "Workers.smali"

.field private final router:Lcom/gloopstudio/gloop/Router;


.method constructor <init>(Lcom/gloopstudio/gloop/Router;)V
    .registers 2
    invoke-direct {p0}, Landroid/webkit/ServiceWorkerClient;-><init>()V
    iput-object p1, p0, Lcom/gloopstudio/gloop/Workers;->router:Lcom/gloopstudio/gloop/Router;
    return-void
.end method

.method public shouldInterceptRequest(Landroid/webkit/WebResourceRequest;)Landroid/webkit/WebResourceResponse;
    .registers 4
    iget-object v0, p0, Lcom/gloopstudio/gloop/Workers;->router:Lcom/gloopstudio/gloop/Router;
    invoke-interface {p1}, Landroid/webkit/WebResourceRequest;->getMethod()Ljava/lang/String;
    move-result-object v1
    invoke-interface {p1}, Landroid/webkit/WebResourceRequest;->getUrl()Landroid/net/Uri;
    move-result-object p1
    invoke-virtual {p1}, Landroid/net/Uri;->toString()Ljava/lang/String;
    move-result-object p1
    invoke-virtual {v0, v1, p1}, Lcom/gloopstudio/gloop/Router;->route(Ljava/lang/String;Ljava/lang/String;)Landroid/webkit/WebResourceResponse;
    move-result-object v0
    return-object v0
.end method
