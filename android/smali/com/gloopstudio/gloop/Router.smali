# Serves the page from the APK's assets (site/) under one https origin, so the
# page runs in a secure context with the same paths as on the web. Only plain
# paths are served: letters, digits, '.', '_', '-' and '/' between names, no
# name that starts with a dot (hidden files, "..") and nothing escaped; any
# other origin, method or path is refused here, so nothing goes to the network.
.class public final Lcom/gloopstudio/gloop/Router;
.super Ljava/lang/Object;
.source "Router.smali"

.field public static final ORIGIN:Ljava/lang/String; = "https://appassets.androidplatform.net/"

.field private static final TYPES:Ljava/util/HashMap;

.field private final assets:Landroid/content/res/AssetManager;


.method static constructor <clinit>()V
    .registers 3
    new-instance v0, Ljava/util/HashMap;
    invoke-direct {v0}, Ljava/util/HashMap;-><init>()V

    const-string v1, "html"
    const-string v2, "text/html"
    invoke-virtual {v0, v1, v2}, Ljava/util/HashMap;->put(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;
    const-string v1, "js"
    const-string v2, "text/javascript"
    invoke-virtual {v0, v1, v2}, Ljava/util/HashMap;->put(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;
    const-string v1, "css"
    const-string v2, "text/css"
    invoke-virtual {v0, v1, v2}, Ljava/util/HashMap;->put(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;
    const-string v1, "txt"
    const-string v2, "text/plain"
    invoke-virtual {v0, v1, v2}, Ljava/util/HashMap;->put(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;
    const-string v1, "json"
    const-string v2, "application/json"
    invoke-virtual {v0, v1, v2}, Ljava/util/HashMap;->put(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;
    const-string v1, "webmanifest"
    const-string v2, "application/manifest+json"
    invoke-virtual {v0, v1, v2}, Ljava/util/HashMap;->put(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;
    # Compiled as it streams in only when it comes as wasm.
    const-string v1, "wasm"
    const-string v2, "application/wasm"
    invoke-virtual {v0, v1, v2}, Ljava/util/HashMap;->put(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;
    const-string v1, "png"
    const-string v2, "image/png"
    invoke-virtual {v0, v1, v2}, Ljava/util/HashMap;->put(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;
    const-string v1, "webp"
    const-string v2, "image/webp"
    invoke-virtual {v0, v1, v2}, Ljava/util/HashMap;->put(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;
    const-string v1, "svg"
    const-string v2, "image/svg+xml"
    invoke-virtual {v0, v1, v2}, Ljava/util/HashMap;->put(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;
    const-string v1, "ogg"
    const-string v2, "audio/ogg"
    invoke-virtual {v0, v1, v2}, Ljava/util/HashMap;->put(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;
    const-string v1, "wav"
    const-string v2, "audio/wav"
    invoke-virtual {v0, v1, v2}, Ljava/util/HashMap;->put(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;

    sput-object v0, Lcom/gloopstudio/gloop/Router;->TYPES:Ljava/util/HashMap;
    return-void
.end method

.method public constructor <init>(Landroid/content/res/AssetManager;)V
    .registers 2
    invoke-direct {p0}, Ljava/lang/Object;-><init>()V
    iput-object p1, p0, Lcom/gloopstudio/gloop/Router;->assets:Landroid/content/res/AssetManager;
    return-void
.end method

# Whether a URL is the page's own origin (links and navigation elsewhere are refused).
.method public static ours(Ljava/lang/String;)Z
    .registers 2
    const-string v0, "https://appassets.androidplatform.net/"
    invoke-virtual {p0, v0}, Ljava/lang/String;->startsWith(Ljava/lang/String;)Z
    move-result v0
    return v0
.end method

# A path of plain names joined by single slashes, with no name that starts with a dot.
.method static plain(Ljava/lang/String;)Z
    .registers 6
    invoke-virtual {p0}, Ljava/lang/String;->length()I
    move-result v0
    if-eqz v0, :no
    const/16 v4, 0x200
    if-gt v0, v4, :no
    const-string v4, ".."
    invoke-virtual {p0, v4}, Ljava/lang/String;->contains(Ljava/lang/CharSequence;)Z
    move-result v4
    if-nez v4, :no

    # v1: the index; v3: at the start of a name
    const/4 v1, 0
    const/4 v3, 1
    :loop
    if-ge v1, v0, :end
    invoke-virtual {p0, v1}, Ljava/lang/String;->charAt(I)C
    move-result v2

    const/16 v4, 0x2f
    if-ne v2, v4, :not_slash
    if-nez v3, :no
    const/4 v3, 1
    goto :next

    :not_slash
    const/16 v4, 0x2e
    if-ne v2, v4, :not_dot
    if-nez v3, :no
    goto :in_name

    :not_dot
    const/16 v4, 0x5f
    if-eq v2, v4, :in_name
    const/16 v4, 0x2d
    if-eq v2, v4, :in_name
    const/16 v4, 0x30
    if-lt v2, v4, :no
    const/16 v4, 0x39
    if-le v2, v4, :in_name
    const/16 v4, 0x41
    if-lt v2, v4, :no
    const/16 v4, 0x5a
    if-le v2, v4, :in_name
    const/16 v4, 0x61
    if-lt v2, v4, :no
    const/16 v4, 0x7a
    if-gt v2, v4, :no

    :in_name
    const/4 v3, 0
    :next
    add-int/lit8 v1, v1, 0x1
    goto :loop

    :end
    if-nez v3, :no
    const/4 v0, 1
    return v0

    :no
    const/4 v0, 0
    return v0
.end method

# The content type by the name's extension; other files are bytes.
.method static type(Ljava/lang/String;)Ljava/lang/String;
    .registers 3
    const/16 v0, 0x2e
    invoke-virtual {p0, v0}, Ljava/lang/String;->lastIndexOf(I)I
    move-result v0
    add-int/lit8 v0, v0, 0x1
    invoke-virtual {p0, v0}, Ljava/lang/String;->substring(I)Ljava/lang/String;
    move-result-object v0
    sget-object v1, Lcom/gloopstudio/gloop/Router;->TYPES:Ljava/util/HashMap;
    invoke-virtual {v1, v0}, Ljava/util/HashMap;->get(Ljava/lang/Object;)Ljava/lang/Object;
    move-result-object v0
    if-nez v0, :known
    const-string v0, "application/octet-stream"
    return-object v0
    :known
    check-cast v0, Ljava/lang/String;
    return-object v0
.end method

# An empty answer with its status.
.method static refuse(ILjava/lang/String;)Landroid/webkit/WebResourceResponse;
    .registers 10
    new-instance v0, Landroid/webkit/WebResourceResponse;
    const-string v1, "text/plain"
    const-string v2, "utf-8"
    move v3, p0
    move-object v4, p1
    new-instance v5, Ljava/util/HashMap;
    invoke-direct {v5}, Ljava/util/HashMap;-><init>()V
    new-instance v6, Ljava/io/ByteArrayInputStream;
    const/4 v7, 0
    new-array v7, v7, [B
    invoke-direct {v6, v7}, Ljava/io/ByteArrayInputStream;-><init>([B)V
    invoke-direct/range {v0 .. v6}, Landroid/webkit/WebResourceResponse;-><init>(Ljava/lang/String;Ljava/lang/String;ILjava/lang/String;Ljava/util/Map;Ljava/io/InputStream;)V
    return-object v0
.end method

# What the page asked for (METHOD, URL): the asset, or a refusal; never null,
# which would send the request on to the network.
.method public route(Ljava/lang/String;Ljava/lang/String;)Landroid/webkit/WebResourceResponse;
    .registers 10
    invoke-static {p2}, Lcom/gloopstudio/gloop/Router;->ours(Ljava/lang/String;)Z
    move-result v0
    if-eqz v0, :forbidden

    const-string v0, "GET"
    invoke-virtual {v0, p1}, Ljava/lang/String;->equals(Ljava/lang/Object;)Z
    move-result v0
    if-nez v0, :get
    const/16 v0, 0x195
    const-string v1, "Method Not Allowed"
    invoke-static {v0, v1}, Lcom/gloopstudio/gloop/Router;->refuse(ILjava/lang/String;)Landroid/webkit/WebResourceResponse;
    move-result-object v0
    return-object v0

    :get
    # The path, without its query or fragment; "/" is the page.
    const-string v0, "https://appassets.androidplatform.net/"
    invoke-virtual {v0}, Ljava/lang/String;->length()I
    move-result v0
    invoke-virtual {p2, v0}, Ljava/lang/String;->substring(I)Ljava/lang/String;
    move-result-object v0
    const/4 v2, 0
    const/16 v1, 0x3f
    invoke-virtual {v0, v1}, Ljava/lang/String;->indexOf(I)I
    move-result v1
    if-ltz v1, :no_query
    invoke-virtual {v0, v2, v1}, Ljava/lang/String;->substring(II)Ljava/lang/String;
    move-result-object v0
    :no_query
    const/16 v1, 0x23
    invoke-virtual {v0, v1}, Ljava/lang/String;->indexOf(I)I
    move-result v1
    if-ltz v1, :no_fragment
    invoke-virtual {v0, v2, v1}, Ljava/lang/String;->substring(II)Ljava/lang/String;
    move-result-object v0
    :no_fragment
    invoke-virtual {v0}, Ljava/lang/String;->isEmpty()Z
    move-result v1
    if-eqz v1, :named
    const-string v0, "index.html"
    :named
    invoke-static {v0}, Lcom/gloopstudio/gloop/Router;->plain(Ljava/lang/String;)Z
    move-result v1
    if-eqz v1, :forbidden

    :try_start
    iget-object v1, p0, Lcom/gloopstudio/gloop/Router;->assets:Landroid/content/res/AssetManager;
    const-string v2, "site/"
    invoke-virtual {v2, v0}, Ljava/lang/String;->concat(Ljava/lang/String;)Ljava/lang/String;
    move-result-object v2
    invoke-virtual {v1, v2}, Landroid/content/res/AssetManager;->open(Ljava/lang/String;)Ljava/io/InputStream;
    move-result-object v6
    :try_end
    .catch Ljava/io/IOException; {:try_start .. :try_end} :missing

    invoke-static {v0}, Lcom/gloopstudio/gloop/Router;->type(Ljava/lang/String;)Ljava/lang/String;
    move-result-object v1
    # Text is UTF-8; other files have no encoding.
    const/4 v2, 0
    const-string v3, "text/"
    invoke-virtual {v1, v3}, Ljava/lang/String;->startsWith(Ljava/lang/String;)Z
    move-result v3
    if-nez v3, :text
    const-string v3, "json"
    invoke-virtual {v1, v3}, Ljava/lang/String;->endsWith(Ljava/lang/String;)Z
    move-result v3
    if-eqz v3, :bytes
    :text
    const-string v2, "utf-8"
    :bytes
    new-instance v0, Landroid/webkit/WebResourceResponse;
    const/16 v3, 0xc8
    const-string v4, "OK"
    new-instance v5, Ljava/util/HashMap;
    invoke-direct {v5}, Ljava/util/HashMap;-><init>()V
    invoke-direct/range {v0 .. v6}, Landroid/webkit/WebResourceResponse;-><init>(Ljava/lang/String;Ljava/lang/String;ILjava/lang/String;Ljava/util/Map;Ljava/io/InputStream;)V
    return-object v0

    :missing
    const/16 v0, 0x194
    const-string v1, "Not Found"
    invoke-static {v0, v1}, Lcom/gloopstudio/gloop/Router;->refuse(ILjava/lang/String;)Landroid/webkit/WebResourceResponse;
    move-result-object v0
    return-object v0

    :forbidden
    const/16 v0, 0x193
    const-string v1, "Forbidden"
    invoke-static {v0, v1}, Lcom/gloopstudio/gloop/Router;->refuse(ILjava/lang/String;)Landroid/webkit/WebResourceResponse;
    move-result-object v0
    return-object v0
.end method
