// Browser build: functions the game's C++ calls that only the page can answer.
mergeInto(LibraryManager.library, {
  // SDL sizes the canvas at CSS size x this ratio: capped (Module.ashMaxPixelRatio, set from the
  // settings before the window opens) so a phone at ratio 3 does not draw nine times the pixels.
  emscripten_get_device_pixel_ratio: function () {
    var ratio = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
    var cap = Module['ashMaxPixelRatio'];
    return cap > 0 ? Math.min(ratio, cap) : ratio;
  },

  // Browsers start sound only from a gesture: the first tap, click or key resumes every OpenAL
  // context (touchend and pointerup count as gestures where touchstart does not).
  ash_web_resume_audio_on_gesture__deps: ['$AL'],
  ash_web_resume_audio_on_gesture: function () {
    var resume = function () {
      var waiting = false;
      for (var id in AL.contexts) {
        var c = AL.contexts[id];
        if (c && c.audioCtx && c.audioCtx.state !== 'running') {
          waiting = true;
          c.audioCtx.resume();
        }
      }
      if (!waiting) ['touchend', 'pointerup', 'click', 'keydown'].forEach(function (e) { document.removeEventListener(e, resume, true); });
    };
    ['touchend', 'pointerup', 'click', 'keydown'].forEach(function (e) { document.addEventListener(e, resume, true); });
  },

  // What the interface needs of the screen beyond its size: the safe area (CSS env(safe-area-inset-*):
  // a notch, rounded corners, the system bars; the page asks for it with viewport-fit=cover) and the
  // canvas pixels in a CSS pixel, which is the phone's dp. out[0..3]: the insets at the canvas's
  // left, right, bottom and top edges in canvas pixels; out[4]: canvas pixels per dp.
  ash_web_screen_metrics: function (out) {
    var probe = Module['ashInsetProbe'];
    if (!probe) {
      probe = document.createElement('div');
      probe.style.cssText = 'position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;pointer-events:none;' +
        'padding:env(safe-area-inset-top,0px) env(safe-area-inset-right,0px) env(safe-area-inset-bottom,0px) env(safe-area-inset-left,0px)';
      document.body.appendChild(probe);
      Module['ashInsetProbe'] = probe;
    }
    var style = getComputedStyle(probe);
    var inset = function (side) { return parseFloat(style['padding' + side]) || 0; };
    var canvas = Module['canvas'];
    var box = canvas.getBoundingClientRect();
    var perCss = box.width > 0 ? canvas.width / box.width : 1;
    // The safe rectangle of the viewport, then how far each canvas edge lies outside it.
    var left = inset('Left'), top = inset('Top');
    var right = innerWidth - inset('Right'), bottom = innerHeight - inset('Bottom');
    var edges = [left - box.left, box.right - right, box.bottom - bottom, top - box.top];
    for (var i = 0; i < 4; ++i) HEAPF32[(out >> 2) + i] = Math.max(0, edges[i]) * perCss;
    HEAPF32[(out >> 2) + 4] = perCss;
  },

  // The first frame is on the canvas: the page drops its loading screen.
  ash_web_first_frame: function () {
    if (Module['ashFirstFrame']) Module['ashFirstFrame']();
  },
});
