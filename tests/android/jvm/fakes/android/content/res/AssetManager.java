package android.content.res;

import java.io.FileInputStream;
import java.io.FileNotFoundException;
import java.io.IOException;
import java.io.InputStream;
import java.nio.file.Files;
import java.nio.file.Path;

/** The framework's asset reader, over a folder: the unpacked APK's assets/. */
public final class AssetManager {
  private final Path root;
  /** Every name the app asked for, in order. */
  public final java.util.List<String> opened = new java.util.ArrayList<>();

  public AssetManager(Path root) {
    this.root = root.toAbsolutePath().normalize();
  }

  /** As the framework's: a relative name under assets/, or FileNotFoundException. */
  public InputStream open(String name) throws IOException {
    opened.add(name);
    Path file = root.resolve(name).normalize();
    // The real one cannot leave assets/ either; a fake that could would hide a router that tries.
    if (!file.startsWith(root) || !Files.isRegularFile(file)) throw new FileNotFoundException(name);
    return new FileInputStream(file.toFile());
  }
}
