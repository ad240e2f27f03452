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

  // The first frame is on the canvas: the page drops its loading screen.
  ash_web_first_frame: function () {
    if (Module['ashFirstFrame']) Module['ashFirstFrame']();
  },
});
