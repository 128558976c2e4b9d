// The tests' hold on a test build of the page (bewegungen_test.html, never the page that is
// shipped), the same program with this linked in besides (test_hooks_web.cpp):
//   window.bewegungen.ready                  true once the program's window is made and shown
//   window.bewegungen.manualTime(on)         on: the timers fire only when tick() says so
//   window.bewegungen.tick()                 every enabled timer fires once
//   window.bewegungen.recordTimes(on)        on: times gets the moment (performance.now())
//                                            each timer's handler begins, ends the moment it
//                                            has ended and its drawing reached the page
//   window.bewegungen.slide(name, position)  the slider with id `name` dragged to `position`
mergeInto(LibraryManager.library, {
  $testHooks__deps: ['$web'],
  $testHooks__postset: 'testHooks.init();',
  $testHooks: {
    init: function () {
      if (typeof window === 'undefined') return;
      var hook = {
        ready: false,
        manualTime: function (on) { Module['_web_set_manual_time'](on ? 1 : 0); },
        tick: function () { Module['_web_tick_timers'](); },
        times: [],
        ends: [],
        recordTimes: function (on) {
          hook.times = [];
          hook.ends = [];
          Module['_web_set_record_times'](on ? 1 : 0);
        },
        // As a drag passes the position on: the value the slider shows for it.
        slide: function (name, position) {
          var slider = document.getElementById(name);
          if (!slider || !slider.range) throw new Error('no slider ' + name);
          web.send(web.elements.indexOf(slider), {{{ webCodes.Event.Input }}},
            slider.range.reversed ? -position : position, 0, 0);
        },
      };
      window['bewegungen'] = hook;
    },
  },

  web_ready__deps: ['$testHooks'],
  web_ready: function () {
    window['bewegungen'].ready = true;
  },

  web_record_time__deps: ['$testHooks'],
  web_record_time: function (end) {
    window['bewegungen'][end ? 'ends' : 'times'].push(performance.now());
  },
});
