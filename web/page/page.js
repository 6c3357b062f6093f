// Starts the game's module on the page: the loading screen while it downloads and starts,
// a plain message where the browser cannot run it, the service worker that keeps it playable
// offline, and the runner's options taken from the address for the tests (?test&…).
"use strict";

(function () {
  const cover = document.getElementById("cover");
  const bar = document.querySelector("#bar div");
  const status = document.getElementById("status");
  const message = document.getElementById("message");

  function fail(text) {
    cover.classList.remove("gone");
    cover.classList.add("failed");
    status.textContent = "The game cannot start";
    message.textContent = text;
  }

  const gl = document.createElement("canvas").getContext("webgl2");
  if (!gl) {
    fail("This game draws with WebGL 2, which this browser does not offer. " +
         "Please open it in an up-to-date browser, with hardware acceleration on.");
    return;
  }

  // Only a test page's address reaches the runner's options; a player's page has none.
  const query = new URLSearchParams(location.search);
  const testing = query.has("test");
  const args = [];
  let scriptUrl = null;
  if (testing) {
    for (const name of ["dt", "seed", "until", "home", "scene", "trace"]) {
      if (query.has(name)) args.push("--" + name, query.get(name));
    }
    for (const flag of ["fixed", "manual"]) if (query.has(flag)) args.push("--" + flag);
    if (query.has("script")) {
      scriptUrl = query.get("script");
      args.push("--script", "/test/script.txt");
    }
  }

  const output = [];
  window.Module = {
    arguments: args,
    canvas: document.getElementById("canvas"),
    // Everything the game prints (the trace with --trace -, log lines) is kept for the tests.
    print: function (line) { output.push(line); console.log(line); },
    printErr: function (line) { console.warn(line); },
    drOutput: output,
    drFirstFrameAt: null,
    drEndedWith: null,
    preRun: [function () {
      if (!scriptUrl) return;
      addRunDependency("script");
      fetch(scriptUrl).then(function (response) { return response.text(); }).then(function (text) {
        FS.mkdirTree("/test");
        FS.writeFile("/test/script.txt", text);
        removeRunDependency("script");
      });
    }],
    monitorRunDependencies: function (left) {
      status.textContent = left ? "Loading\u2026" : "Starting\u2026";
    },
    setStatus: function (text) {
      // The loader reports "Downloading data... (done/total)".
      const m = /\((\d+)\/(\d+)\)/.exec(text || "");
      if (m && +m[2] > 0) bar.style.width = Math.round(100 * m[1] / m[2]) + "%";
    },
    drReady: function () {
      Module.drFirstFrameAt = performance.now();
      performance.mark("first-interactive-frame");
      bar.style.width = "100%";
      cover.classList.add("gone");
      document.getElementById("canvas").focus();
    },
    drFail: fail,
    drEnded: function (code) { Module.drEndedWith = code; },
    onAbort: function (what) { fail("The game stopped: " + what); },
  };

  // Tests leave it out unless they test it (?sw): a cached copy would outlive their builds.
  if ("serviceWorker" in navigator && (!testing || query.has("sw"))) {
    navigator.serviceWorker.register("sw.js").catch(function (error) {
      console.warn("[Page] no offline copy: " + error);
    });
  }

  // The game's code and data download beside its script, not after it has run and asked for
  // them: on a phone's network that is a round trip and the script's own download sooner.
  for (const name of ["game.wasm", "game.data"]) {
    const link = document.createElement("link");
    link.rel = "preload";
    link.as = "fetch";
    link.crossOrigin = "anonymous";
    link.href = name;
    document.head.appendChild(link);
  }
  const script = document.createElement("script");
  script.src = "game.js";
  script.onerror = function () { fail("The game's files could not be loaded. Check the connection and reload."); };
  document.body.appendChild(script);
})();
