// The page around the game: checks for WebGL 2, shows download progress, passes URL options as arguments,
// and offers pulau_console(line) for the console language.
(function () {
  'use strict';
  var loading = document.getElementById('loading');
  var fill = document.getElementById('fill');
  var status = document.getElementById('status');

  function fail(text) {
    loading.classList.add('failed');
    loading.style.display = 'flex';
    status.textContent = text;
    window.pulauFailed = text;
  }

  var probe = document.createElement('canvas');
  if (!window.WebAssembly) {
    fail('Browser ini tidak mendukung WebAssembly, jadi Pulau Kirau tidak bisa berjalan di sini. ' +
         'Coba versi terbaru Chrome, Firefox, Edge atau Safari.');
    return;
  }
  if (!probe.getContext('webgl2')) {
    fail('Browser atau perangkat ini tidak mendukung WebGL 2, jadi Pulau Kirau tidak bisa digambar. ' +
         'Coba versi terbaru Chrome, Firefox, Edge atau Safari, dan pastikan akselerasi grafis menyala.');
    return;
  }

  // ?seed=7&dev becomes --seed 7 --dev: the same options as the desktop game.
  var args = [];
  new URLSearchParams(location.search).forEach(function (value, key) {
    args.push('--' + key);
    if (value !== '') args.push(value);
  });

  var canvas = document.getElementById('canvas');
  window.Module = {
    arguments: args,
    canvas: canvas,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    // Emscripten reports "Downloading data... (done/total)" while the package loads.
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text);
      if (m) {
        var pct = Math.floor(100 * Number(m[1]) / Math.max(1, Number(m[2])));
        fill.style.width = pct + '%';
        status.textContent = 'Mengunduh pulau… ' + pct + '%';
      } else if (text) {
        status.textContent = 'Menyiapkan…';
      }
    },
    pulauStarted: function () {
      fill.style.width = '100%';
      loading.style.display = 'none';
      canvas.focus();
      window.pulauReady = true;
    },
    onAbort: function (what) {
      fail('Pulau Kirau berhenti karena kesalahan: ' + what + '. Muat ulang halaman untuk mencoba lagi.');
    }
  };

  // One console line (or several, one per line); returns what it printed.
  window.pulau_console = function (line) {
    return Module.ccall('pulau_web_console', 'string', ['string'], [String(line)]);
  };

  canvas.addEventListener('webglcontextlost', function (e) {
    e.preventDefault();
    fail('Grafis browser hilang (WebGL context lost). Muat ulang halaman untuk melanjutkan dari simpanan terakhir.');
  });

  var script = document.createElement('script');
  script.src = 'pulau.js';
  script.onerror = function () { fail('pulau.js tidak bisa dimuat.'); };
  document.body.appendChild(script);
})();
