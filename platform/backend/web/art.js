// The page's atlas pages in the browser (see web_art.h): fetched by URL,
// decoded by the browser and uploaded into the game's WebGL textures. Each
// page's downloaded bytes are kept, so a page freed and needed again is only
// decoded again. Included in gloop-web.js ahead of the game (--pre-js).
Module["gloopArt"] = (function () {
  var pages = [];
  var keep = false;
  var s3tc = null;  // the extension, when the pages come as DXT5 textures
  var early = {};

  function get(url) {
    // The page may have asked for it already (page.js: the first scene's pages).
    var asked = Module["gloopAsked"] && Module["gloopAsked"][url];
    if (asked) delete Module["gloopAsked"][url];
    return (asked || fetch(url)).then(function (r) {
      if (!r.ok) throw new Error("the server answered " + r.status + (r.statusText ? " " + r.statusText : ""));
      return r.blob();
    });
  }

  // The first scene's pages download and decode now, beside the code and the
  // data, so the game finds them ready when it asks.
  if (typeof fetch === "function")
    fetch("art/first.json").then(function (r) { return r.ok ? r.json() : []; }).then(function (files) {
      files.forEach(function (f) {
        var url = "art/" + f;
        if (!/^[A-Za-z0-9_-][A-Za-z0-9_.-]*$/.test(f) || early[url]) return;
        // Not a page the game has asked for already (it started before this list came).
        if (pages.some(function (p) { return p.url === url && (p.loading || p.download || p.state !== 0); })) return;
        var bytes = get(url);
        early[url] = { bytes: bytes, image: bytes.then(decode) };
        early[url].image.catch(function () {});
      });
    }, function () {});

  function download(p) {
    if (!p.download) p.download = get(p.url);
    // A failed download may be tried again the next time the page is wanted.
    p.download.catch(function () { p.download = null; });
    return p.download;
  }

  // "GDX5", width, height (32-bit little-endian), DXT5 blocks: see tools/atlas/dxt_page.h.
  function compressed(blob) {
    return blob.arrayBuffer().then(function (buffer) {
      var head = new DataView(buffer);
      if (buffer.byteLength < 12 || head.getUint32(0, true) !== 0x35584447)
        throw new Error("not a DXT5 page");
      var w = head.getUint32(4, true), h = head.getUint32(8, true);
      if (buffer.byteLength !== 12 + w * h) throw new Error("its blocks do not fill " + w + "x" + h + " pixels");
      return { width: w, height: h, blocks: new Uint8Array(buffer, 12) };
    });
  }

  function decode(blob) {
    if (s3tc) return compressed(blob);
    if (typeof createImageBitmap === "function")
      return createImageBitmap(blob, { premultiplyAlpha: "none", colorSpaceConversion: "none" });
    return new Promise(function (resolve, reject) {
      var url = URL.createObjectURL(blob), img = new Image();
      img.onload = function () { URL.revokeObjectURL(url); resolve(img); };
      img.onerror = function () { URL.revokeObjectURL(url); reject(new Error("the browser cannot decode it")); };
      img.src = url;
    });
  }

  function close(image) {
    if (image && image.close) image.close();
  }

  return {
    // Where the build made DXT5 pages and the browser takes them, those are used
    // (?textures=rgba keeps to the others).
    setup: function (urls, keepDecoded, compressedUrls) {
      s3tc = null;
      if (compressedUrls.every(function (u) { return u; }) && !/[?&]textures=rgba\b/.test(location.search))
        s3tc = GLctx.getExtension("WEBGL_compressed_texture_s3tc");
      pages = urls.map(function (url, k) { return { url: s3tc ? compressedUrls[k] : url, state: 0, generation: 0 }; });
      keep = keepDecoded;
    },
    compressed: function () { return s3tc ? 1 : 0; },
    // 0: not asked for or on its way, 1: decoded, 2: failed (see error).
    fetch: function (k) {
      var p = pages[k];
      if (p.state !== 0 || p.loading) return;
      var generation = ++p.generation;
      p.loading = true;
      var work;
      if (early[p.url]) {
        p.download = early[p.url].bytes;
        work = early[p.url].image;
        delete early[p.url];
      } else {
        work = download(p).then(decode);
      }
      work.then(function (image) {
        if (generation !== p.generation) return close(image);
        p.loading = false;
        p.image = image;
        p.state = 1;
      }, function (e) {
        if (generation !== p.generation) return;
        p.loading = false;
        p.state = 2;
        p.error = p.url + ": " + (e && e.message ? e.message : String(e));
      });
    },
    state: function (k) { return pages[k].state; },
    error: function (k) { return pages[k].error || ""; },
    width: function (k) { return pages[k].image.width; },
    height: function (k) { return pages[k].image.height; },
    // The file holds premultiplied colour: uploaded as it is, no conversion.
    upload: function (k, name) {
      var p = pages[k], gl = GLctx;
      var image = p.image, bytes = image.width * image.height * 4;
      gl.bindTexture(gl.TEXTURE_2D, GL.textures[name]);
      if (image.blocks) {
        gl.compressedTexImage2D(gl.TEXTURE_2D, 0, s3tc.COMPRESSED_RGBA_S3TC_DXT5_EXT, image.width, image.height, 0,
                                image.blocks);
        bytes = image.blocks.byteLength;
      } else {
        gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
        gl.pixelStorei(gl.UNPACK_COLORSPACE_CONVERSION_WEBGL, gl.NONE);
        gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, image);
        gl.pixelStorei(gl.UNPACK_COLORSPACE_CONVERSION_WEBGL, gl.BROWSER_DEFAULT_WEBGL);
      }
      if (!keep) {
        close(p.image);
        p.image = null;
        p.state = 0;
      }
      return bytes;
    },
    forget: function (k) {
      var p = pages[k];
      p.generation++;
      p.loading = false;
      if (keep && p.state === 1) return;
      close(p.image);
      p.image = null;
      if (p.state === 1) p.state = 0;
    },
    // The bytes of the pages nobody has asked for yet, one at a time, in the
    // order of the scenes that show them.
    warmRest: function () {
      var k = 0;
      (function next() {
        while (k < pages.length && (pages[k].download || pages[k].state !== 0)) k++;
        if (k < pages.length) download(pages[k++]).then(next, next);
      })();
    },
  };
})();
