# What the page can ask of the app (window.GloopApp): quit, when the exit
# dialog's yes is tapped. The page calls from its own thread; the activity
# finishes on its own.
.class final Lcom/gloopstudio/gloop/Bridge;
.super Ljava/lang/Object;
.source "Bridge.smali"

# interfaces
.implements Ljava/lang/Runnable;

.field private final activity:Landroid/app/Activity;


.method constructor <init>(Landroid/app/Activity;)V
    .registers 2
    invoke-direct {p0}, Ljava/lang/Object;-><init>()V
    iput-object p1, p0, Lcom/gloopstudio/gloop/Bridge;->activity:Landroid/app/Activity;
    return-void
.end method

.method public quit()V
    .registers 2
    .annotation runtime Landroid/webkit/JavascriptInterface;
    .end annotation
    iget-object v0, p0, Lcom/gloopstudio/gloop/Bridge;->activity:Landroid/app/Activity;
    invoke-virtual {v0, p0}, Landroid/app/Activity;->runOnUiThread(Ljava/lang/Runnable;)V
    return-void
.end method

.method public run()V
    .registers 2
    iget-object v0, p0, Lcom/gloopstudio/gloop/Bridge;->activity:Landroid/app/Activity;
    invoke-virtual {v0}, Landroid/app/Activity;->finish()V
    return-void
.end method
