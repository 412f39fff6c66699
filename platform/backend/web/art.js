// The page's atlas pages in the browser (see web_art.h): fetched by URL,
// decoded by the browser and uploaded into the game's WebGL textures. Each
// page's downloaded bytes are kept, so a page freed and needed again is only
// decoded again. Where the build made compressed sets, the page uses the first
// this browser draws (S3TC, else ETC1), else the images; ?textures=rgba keeps
// to the images, ?textures=s3tc or etc1 asks for that set. Included in
// gloop-web.js ahead of the game (--pre-js).
Module["gloopArt"] = (function () {
  var pages = [];
  var keep = false;
  var set = null;  // "images", "s3tc" or "etc1", once chosen
  var ext = null;  // the WebGL extension of a compressed set
  var early = {};
  // The file holds premultiplied colour: decoded as it is, no conversion.
  var BITMAP = { "premultiplyAlpha": "none", "colorSpaceConversion": "none" };
  var EXTENSIONS = { "s3tc": "WEBGL_compressed_texture_s3tc", "etc1": "WEBGL_compressed_texture_etc1" };

  // The set this browser draws: `built` lists the compressed sets the site has,
  // `has(name)` says whether WebGL has an extension.
  function choose(built, has) {
    var asked = /[?&]textures=(\w+)/.exec(typeof location === "object" ? location.search : "");
    var wanted = asked ? [asked[1]] : ["s3tc", "etc1"];
    for (var i = 0; i < wanted.length; i++)
      if (built.indexOf(wanted[i]) >= 0 && has(EXTENSIONS[wanted[i]])) return wanted[i];
    return "images";
  }

  // What a throwaway context says, for choosing before the game has its own.
  function probe(name) {
    try {
      var gl = document.createElement("canvas").getContext("webgl");
      var has = !!(gl && gl.getExtension(name));
      var lose = gl && gl.getExtension("WEBGL_lose_context");
      if (lose) lose.loseContext();
      return has;
    } catch (e) {
      return false;
    }
  }

  function answered(r) {
    if (!r.ok) throw new Error("the server answered " + r.status + (r.statusText ? " " + r.statusText : ""));
  }

  function get(url) {
    return fetch(url).then(function (r) {
      answered(r);
      return r.blob();
    });
  }

  // A page the page itself asked for and had decoded before the code ran
  // (page.js: the first scene's images), taken over as if decoded here:
  // { response, blob, image, options }.
  function adopt(url) {
    var asked = Module["gloopAsked"] && Module["gloopAsked"][url];
    if (!asked) return null;
    delete Module["gloopAsked"][url];
    var bytes = asked["response"].then(function (r) {
      answered(r);
      return asked["blob"];
    });
    var same = JSON.stringify(asked["options"]) === JSON.stringify(BITMAP);
    if (!same) asked["image"].then(close, function () {});
    var image = bytes.then(function (blob) { return same ? asked["image"] : decode(blob, "images"); });
    image.catch(function () {});
    return { bytes: bytes, image: image };
  }

  function earlyOf(url) {
    if (!early[url]) {
      var asked = adopt(url);
      if (asked) early[url] = asked;
    }
    return early[url];
  }

  // The first scene's pages download and decode now, beside the code and the
  // data, so the game finds them ready when it asks: in the set this browser
  // will draw (asked only where the site has more than the images).
  if (typeof fetch === "function")
    fetch("art/first.json").then(function (r) { return r.ok ? r.json() : {}; }).then(function (first) {
      var built = Object.keys(first).filter(function (k) { return EXTENSIONS[k]; });
      var kind = built.length ? choose(built, probe) : "images";
      (first[kind] || []).forEach(function (f) {
        var url = "art/" + f;
        if (!/^[A-Za-z0-9_-][A-Za-z0-9_.-]*$/.test(f) || earlyOf(url)) return;
        // Not a page the game has asked for already (it started before this list came).
        if (pages.some(function (p) { return p.url === url && (p.loading || p.download || p.state !== 0); })) return;
        var bytes = get(url);
        early[url] = { bytes: bytes, image: bytes.then(function (blob) { return decode(blob, kind); }) };
        early[url].image.catch(function () {});
      });
    }, function () {});

  function download(p) {
    if (!p.download) p.download = earlyOf(p.url) ? early[p.url].bytes : get(p.url);
    // A failed download may be tried again the next time the page is wanted.
    var failed = p.download;
    failed.catch(function () {
      p.download = null;
      if (early[p.url] && early[p.url].bytes === failed) delete early[p.url];
    });
    return p.download;
  }

  // "GDX5" (DXT5) or "GET1" (ETC1, its alpha plane below its colour), width,
  // height (32-bit little-endian), the blocks: see tools/atlas/dxt_page.h, etc_page.h.
  function compressed(blob, kind) {
    return blob.arrayBuffer().then(function (buffer) {
      var head = new DataView(buffer);
      var magic = kind === "etc1" ? 0x31544547 : 0x35584447;
      if (buffer.byteLength < 12 || head.getUint32(0, true) !== magic)
        throw new Error("not a" + (kind === "etc1" ? "n ETC1" : " DXT5") + " page");
      var w = head.getUint32(4, true), h = head.getUint32(8, true);
      if (buffer.byteLength !== 12 + w * h) throw new Error("its blocks do not fill " + w + "x" + h + " pixels");
      return { width: w, height: h, blocks: new Uint8Array(buffer, 12) };
    });
  }

  function decode(blob, kind) {
    if (kind !== "images") return compressed(blob, kind);
    if (typeof createImageBitmap === "function")
      return createImageBitmap(blob, BITMAP);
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
    // twins: { s3tc: [url or ""], etc1: [...] }, a page's file in each compressed set.
    "setup": function (urls, keepDecoded, twins) {
      var built = Object.keys(EXTENSIONS).filter(function (k) {
        return twins[k] && twins[k].length === urls.length && twins[k].every(function (u) { return u; });
      });
      set = choose(built, function (name) { return !!GLctx.getExtension(name); });
      ext = set === "images" ? null : GLctx.getExtension(EXTENSIONS[set]);
      pages = urls.map(function (url, k) { return { url: ext ? twins[set][k] : url, state: 0, generation: 0 }; });
      keep = keepDecoded;
    },
    // The set the pages come in (null before setup).
    "set": function () { return set; },
    // 0: not asked for or on its way, 1: decoded, 2: failed (see error).
    "fetch": function (k) {
      var p = pages[k];
      if (p.state !== 0 || p.loading) return;
      var generation = ++p.generation;
      p.loading = true;
      var work;
      if (earlyOf(p.url)) {
        p.download = early[p.url].bytes;
        work = early[p.url].image;
        delete early[p.url];
      } else {
        work = download(p).then(function (blob) { return decode(blob, set); });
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
    "state": function (k) { return pages[k].state; },
    "error": function (k) { return pages[k].error || ""; },
    "width": function (k) { return pages[k].image.width; },
    "height": function (k) { return pages[k].image.height; },
    // The file holds premultiplied colour: uploaded as it is, no conversion.
    "upload": function (k, name) {
      var p = pages[k], gl = GLctx;
      var image = p.image, bytes = image.width * image.height * 4;
      gl.bindTexture(gl.TEXTURE_2D, GL.textures[name]);
      if (image.blocks && set === "etc1") {
        // Colour and alpha planes stacked: the texture is twice as high as the page.
        gl.compressedTexImage2D(gl.TEXTURE_2D, 0, ext.COMPRESSED_RGB_ETC1_WEBGL, image.width, image.height * 2, 0,
                                image.blocks);
        bytes = image.blocks.byteLength;
      } else if (image.blocks) {
        gl.compressedTexImage2D(gl.TEXTURE_2D, 0, ext.COMPRESSED_RGBA_S3TC_DXT5_EXT, image.width, image.height, 0,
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
    "forget": function (k) {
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
    "warmRest": function () {
      var k = 0;
      (function next() {
        while (k < pages.length && (pages[k].download || pages[k].state !== 0)) k++;
        if (k < pages.length) download(pages[k++]).then(next, next);
      })();
    },
  };
})();
