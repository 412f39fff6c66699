// Starts the game on the page: reads ?scenario=NAME (scenarios/NAME.scenario)
// or ?scenario_text=..., and ?debug (the game's debug log in the console), then
// loads the data and the code. What the game tells
// the page arrives in gloopEvent; tests read window.gloop.
"use strict";

const status = document.getElementById("status");
const gloop = (window.gloop = { lines: [], errors: [], frames: 0, scene: null, scenarioStatus: null });

function show(text) {
  status.hidden = false;
  status.textContent = text;
}

window.gloopEvent = function (what, text) {
  if (what === "firstFrame") {
    gloop.firstFrameMs = Number(text);
    status.hidden = true;
  } else if (what === "scene") {
    gloop.scene = text;
  } else if (what === "scenarioDone") {
    gloop.scenarioStatus = Number(text);
  } else if (what === "fail") {
    gloop.failure = text;
    show("Oops! Something went wrong. Please reload the page.");
  }
};

// The exit dialog's yes: back out of the game's history entry and the page's
// own, to whatever came before (an installed app closes so). With nothing
// before it, or a browser that stays, the page says goodbye.
window.gloopQuit = function () {
  gloop.leaving = true;
  const steps = history.state && history.state.gloop ? 2 : 1;
  if (history.length > steps) history.go(-steps);
  setTimeout(() => {
    if (window.matchMedia && matchMedia("(display-mode: standalone)").matches) window.close();
    document.getElementById("canvas").hidden = true;
    document.getElementById("bye").hidden = false;
  }, 600);
};
document.getElementById("again").addEventListener("click", () => location.reload());

function loadScript(src) {
  return new Promise((resolve, reject) => {
    const s = document.createElement("script");
    s.src = src;
    s.onload = resolve;
    s.onerror = () => reject(new Error("cannot load " + src));
    document.body.appendChild(s);
  });
}

async function scenarioText(params) {
  if (params.has("scenario_text")) return params.get("scenario_text");
  if (!params.has("scenario")) return null;
  const name = params.get("scenario");
  // Only a plain name reaches the server: it can name nothing outside scenarios/.
  if (!/^[A-Za-z0-9_-]{1,64}$/.test(name)) throw new Error("bad scenario name " + JSON.stringify(name));
  const response = await fetch("scenarios/" + name + ".scenario", { cache: "no-store" });
  if (!response.ok) throw new Error("no scenario " + name + " (" + response.status + ")");
  return response.text();
}

async function start() {
  const params = new URLSearchParams(location.search);
  const scenario = await scenarioText(params);
  window.Module = {
    canvas: document.getElementById("canvas"),
    arguments: (scenario === null ? [] : ["--scenario", "/scenario.txt"]).concat(params.has("debug") ? ["--debug"] : []),
    preRun: [
      () => {
        if (scenario !== null) window.Module.FS.writeFile("/scenario.txt", scenario);
      },
    ],
    print: (line) => {
      gloop.lines.push(line);
      console.log(line);
      const m = /"scene":"([^"]*)"/.exec(line);
      if (m) gloop.scene = m[1];
    },
    printErr: (line) => {
      gloop.errors.push(line);
      console.warn(line);
    },
    setStatus: (text) => {
      if (text) show("Loading…");
    },
  };
  await loadScript("gloop-data.js");
  await loadScript("gloop-web.js");
}

start().catch((e) => {
  gloop.failure = String(e);
  show("Oops! " + e.message);
});

// Offline after the first visit (service workers need https or localhost).
if ("serviceWorker" in navigator && (location.protocol === "https:" || location.hostname === "localhost" ||
                                     location.hostname === "127.0.0.1")) {
  window.addEventListener("load", () => navigator.serviceWorker.register("sw.js").catch(() => {}));
}
