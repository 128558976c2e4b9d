// The page's side of the web back end: the elements behind the components, kept in a table
// by handle, and the browser's events passed on to the program as small numbers
// (`_web_event`). Handles start at 1; 0 stands for the page itself. The numbers the program
// and the page pass each other are written by name, webCodes.Event.Click in emscripten's
// triple braces: the link puts in the number components/web/native_web.h and
// components/keys.h give it (page_codes.cmake), and stops at a name they do not have.
mergeInto(LibraryManager.library, {
  $web__postset: 'if (typeof document !== "undefined") web.startWasm();',
  $web: {
    elements: [null],
    // The keys the program names (components/keys.h), from a key event: by the browser's name
    // of the key where that is the program's own (Home, Tab, F1), else by the names below.
    keyCodes: {{{ JSON.stringify(webCodes.Key) }}},
    keyNames: { ArrowLeft: 'Left', ArrowRight: 'Right', ArrowUp: 'Up', ArrowDown: 'Down',
      '+': 'Plus', '=': 'Equal', '-': 'Minus', '0': 'Digit0', c: 'C' },
    keyOf: function (event) {
      var name = web.keyNames.hasOwnProperty(event.key) ? web.keyNames[event.key] : event.key;
      if (web.keyCodes.hasOwnProperty(name)) return web.keyCodes[name];
      if (event.code === 'Digit0' || event.code === 'Numpad0') return {{{ webCodes.Key.Digit0 }}};
      if (event.code === 'KeyC') return {{{ webCodes.Key.C }}};
      if (event.code === 'NumpadAdd') return {{{ webCodes.Key.Plus }}};
      if (event.code === 'NumpadSubtract') return {{{ webCodes.Key.Minus }}};
      return {{{ webCodes.Key.Other }}};
    },
    // The clipboard's writes, one after the other.
    copies: null,
    copy: function (write) {
      web.copies = (web.copies || Promise.resolve()).then(write).catch(function () {});
    },
    // What the program last set on each element (place, size, visibility, text), by handle:
    // a write that changes nothing does not reach the page, and a hold knows what it found.
    shadows: [null],
    // The window (#window), the box of the window's size that scrolls the client area
    // (#form) in which the components stand.
    windowBox: null,
    clientArea: null,
    // The scroll range held while the form's components move at once. Holding reads
    // nothing: the page's layout is the browser's to do after the turn, once. Only when
    // somebody asks for the range while held, or the hold outlasts the turn of the script,
    // are the places, sizes, visibility and texts written meanwhile taken back for a moment
    // to read the range as it was (taken), which lays the page out then and there.
    hold: { on: false, turn: 0, queued: false, taken: false, width: 0, height: 0, bars: 0,
      clipped: false, clippedWidth: '', clippedHeight: '', touched: [], count: 0 },
    shadowOf: function () {
      return { left: NaN, top: NaN, width: NaN, height: NaN, hidden: false, text: null,
        heldIn: -1, leftBefore: NaN, topBefore: NaN, widthBefore: NaN, heightBefore: NaN,
        hiddenBefore: false, textBefore: null };
    },
    // Before the first write to an element while held: what it was.
    remember: function (handle) {
      var hold = web.hold;
      if (!hold.on || hold.taken) return;
      var shadow = web.shadows[handle];
      if (shadow.heldIn === hold.turn) return;
      shadow.heldIn = hold.turn;
      shadow.leftBefore = shadow.left;
      shadow.topBefore = shadow.top;
      shadow.widthBefore = shadow.width;
      shadow.heightBefore = shadow.height;
      shadow.hiddenBefore = shadow.hidden;
      shadow.textBefore = shadow.text;
      hold.touched[hold.count++] = handle;
    },
    // Writes the element's place, size, visibility and text as `shadow` has them, or as they
    // were before the hold.
    apply: function (handle, before) {
      var element = web.elements[handle];
      var shadow = web.shadows[handle];
      if (!element) return;
      var style = element.style;
      var left = before ? shadow.leftBefore : shadow.left;
      var top = before ? shadow.topBefore : shadow.top;
      var width = before ? shadow.widthBefore : shadow.width;
      var height = before ? shadow.heightBefore : shadow.height;
      var text = before ? shadow.textBefore : shadow.text;
      if (left === left) style.left = left + 'px';
      if (top === top) style.top = top + 'px';
      if (width === width) style.width = width + 'px';
      if (height === height) style.height = height + 'px';
      element.hidden = before ? shadow.hiddenBefore : shadow.hidden;
      if (text !== null && shadow.text !== shadow.textBefore) element.textContent = text;
    },
    // The window's scroll bars: 1 horizontal, 2 vertical.
    scrollBars: function () {
      var box = web.windowBox;
      return (box.scrollWidth > box.clientWidth ? 1 : 0)
        | (box.scrollHeight > box.clientHeight ? 2 : 0);
    },
    // The range as the hold found it.
    takeHeldRange: function () {
      var hold = web.hold;
      if (hold.taken) return;
      var i;
      for (i = 0; i < hold.count; ++i) web.apply(hold.touched[i], true);
      hold.width = web.windowBox.scrollWidth;
      hold.height = web.windowBox.scrollHeight;
      hold.bars = web.scrollBars();
      for (i = 0; i < hold.count; ++i) web.apply(hold.touched[i], false);
      hold.taken = true;
    },
    // The end of the turn that began a hold: one still on clips the client area to the
    // range held.
    holdTurnEnds: function () {
      var hold = web.hold;
      hold.queued = false;
      if (!hold.on || hold.clipped) return;
      var form = web.clientArea;
      web.takeHeldRange();
      hold.clipped = true;
      hold.clippedWidth = form.style.width;
      hold.clippedHeight = form.style.height;
      form.style.overflow = 'clip';
      form.style.width = hold.width + 'px';
      form.style.height = hold.height + 'px';
    },
    modifiers: function (event) {
      return (event.ctrlKey || event.metaKey ? {{{ webCodes.Modifier.Control }}} : 0)
        | (event.shiftKey ? {{{ webCodes.Modifier.Shift }}} : 0)
        | (event.repeat ? {{{ webCodes.Modifier.Repeat }}} : 0);
    },
    timeout: function (timer) {
      Module['_web_timeout'](timer);
    },
    send: function (handle, type, a, b, c) {
      return Module['_web_event'](handle, type, a | 0, b | 0, c | 0);
    },
    listen: function (element, handle, name, type, make) {
      element.addEventListener(name, function (event) {
        var args = make ? make(event) : [0, 0, 0];
        if (web.send(handle, type, args[0], args[1], args[2])) {
          event.preventDefault();
          event.stopPropagation();
        }
      });
    },
    // The thrust slider, drawn by the page itself: every engine shows it alike, upright (a
    // range input made vertical is drawn lying down by some engines). A track, the filled
    // part below the thumb, the thumb and a tick mark at every position; its value and
    // range are those of web_set_range, for a screen reader as ARIA slider values.
    makeSlider: function () {
      var slider = document.createElement('div');
      slider.className = 'slider';
      slider.setAttribute('role', 'slider');
      slider.setAttribute('aria-orientation', 'vertical');
      slider.tabIndex = 0;
      ['track', 'fill', 'marks', 'thumb'].forEach(function (part) {
        var child = document.createElement('div');
        child.className = 'slider-' + part;
        slider.appendChild(child);
      });
      slider.range = null;
      return slider;
    },
    // Where the thumb stands, as a share of the thumb's way from the top (0) to the bottom (1).
    sliderShare: function (range) {
      var steps = range.high - range.low;
      var fromTop = range.reversed ? range.high - range.value : range.value - range.low;
      return steps > 0 ? fromTop / steps : 0;
    },
    // The thumb's centre, in logical pixels from the slider's top.
    sliderThumbCentre: function (slider) {
      var travel = slider.offsetHeight - web.sliderThumb;
      return web.sliderThumb / 2 + travel * web.sliderShare(slider.range);
    },
    // The value whose thumb centre lies nearest to `y` (logical pixels from the top).
    sliderValueAt: function (slider, y) {
      var range = slider.range;
      var travel = slider.offsetHeight - web.sliderThumb;
      var share = travel > 0 ? (y - web.sliderThumb / 2) / travel : 0;
      share = Math.min(Math.max(share, 0), 1);
      var fromTop = Math.round(share * (range.high - range.low));
      return range.reversed ? range.high - fromTop : range.low + fromTop;
    },
    sliderThumb: 16,
    drawSlider: function (slider) {
      var range = slider.range;
      slider.style.setProperty('--share', String(web.sliderShare(range)));
      var marks = slider.querySelector('.slider-marks');
      var count = range.high - range.low + 1;
      if (marks.childElementCount !== count) {
        marks.textContent = '';
        for (var i = 0; i < count; ++i) {
          var mark = document.createElement('div');
          mark.style.setProperty('--at', String(count > 1 ? i / (count - 1) : 0));
          marks.appendChild(mark);
        }
      }
      slider.setAttribute('aria-valuemin', String(range.low));
      slider.setAttribute('aria-valuemax', String(range.high));
      slider.setAttribute('aria-valuenow', String(range.value));
    },
    // A logical y of a pointer event on `element`: the page may be zoomed.
    logicalY: function (element, event) {
      var box = element.getBoundingClientRect();
      var scale = box.height > 0 ? element.offsetHeight / box.height : 1;
      return (event.clientY - box.top) * scale;
    },
    // The slider's pointers (mouse, pen, fingers), passed on as they come: where each goes
    // down, moves and comes up along the track, in logical pixels from its top; the program's
    // pointer machine decides what they do. A pointer the program takes is held by the slider
    // until it comes up, and the focus comes to the slider.
    listenSliderPointer: function (slider, handle) {
      var along = function (event) {
        return Math.round(web.logicalY(slider, event));
      };
      var taken = {};
      slider.addEventListener('pointerdown', function (event) {
        if (!slider.range) return;
        var kind = (event.button === 0 && (event.buttons & ~1) === 0
          ? {{{ webCodes.PointerKind.PrimaryButton }}} : 0)
          | (event.pointerType === 'touch' ? {{{ webCodes.PointerKind.Finger }}} : 0);
        if (!web.send(handle, {{{ webCodes.Event.PointerDown }}}, along(event), kind,
            event.pointerId)) return;
        taken[event.pointerId] = true;
        // No text selection, no mouse events after it.
        event.preventDefault();
        slider.focus({ preventScroll: true });
        try { slider.setPointerCapture(event.pointerId); } catch (e) { }
      });
      // A second finger anywhere on the page while one holds the slider: a pinch, not the
      // slider's.
      document.addEventListener('pointerdown', function (event) {
        if (event.target === slider || slider.contains(event.target) || taken[event.pointerId])
          return;
        for (var id in taken) {
          web.send(handle, {{{ webCodes.Event.PointerDown }}}, along(event), 0, event.pointerId);
          return;
        }
      }, true);
      slider.addEventListener('pointermove', function (event) {
        if (taken[event.pointerId])
          web.send(handle, {{{ webCodes.Event.PointerMove }}}, along(event), 0, event.pointerId);
      });
      // Up, or taken over by the browser for a gesture of its own (a pinch).
      var end = function (type) {
        return function (event) {
          if (!taken[event.pointerId]) return;
          delete taken[event.pointerId];
          web.send(handle, type, 0, 0, event.pointerId);
        };
      };
      slider.addEventListener('pointerup', end({{{ webCodes.Event.PointerUp }}}));
      slider.addEventListener('pointercancel', end({{{ webCodes.Event.PointerCancel }}}));
      slider.addEventListener('lostpointercapture', end({{{ webCodes.Event.PointerUp }}}));
    },
    // A wheel's turn in 120ths of a notch, positive away from the user: as the browser counts
    // notches where it does (wheelDeltaY), else from its distance (a line a third of a notch,
    // 100 pixels a notch, a page a notch).
    wheelTurn: function (event) {
      if (typeof event.wheelDeltaY === 'number' && event.wheelDeltaY !== 0)
        return event.wheelDeltaY;
      var unit = event.deltaMode === 1 ? 40 : event.deltaMode === 2 ? 120 : 1.2;
      return Math.round(-event.deltaY * unit);
    },
    // The page's sound (web_sound_*): one audio context, made when the program first wants
    // a sound (a key pressed, which lets a page start its audio), false where the browser
    // has none; for each sound of the program (by its address) the buffers it has scheduled
    // and when the last of them ends, in the context's seconds.
    audio: null,
    soundQueues: {},
    audioContext: function () {
      if (web.audio === null) {
        var Context = window.AudioContext || window.webkitAudioContext;
        try {
          web.audio = Context ? new Context() : false;
        } catch (e) {
          web.audio = false;
        }
      }
      if (web.audio && web.audio.state === 'suspended') web.audio.resume().catch(function () {});
      return web.audio;
    },
    soundQueue: function (sound) {
      if (!web.soundQueues[sound]) web.soundQueues[sound] = { sources: [], end: 0 };
      return web.soundQueues[sound];
    },
    // The program's WebAssembly lies in the page as base64 text. Decoded here and handed to
    // the browser's compiler at once, it compiles while the page goes on; the usual way, a
    // fetch of the text as a data URL and the reading of its answer, waits for two more turns
    // of the event loop first, each of which a busy browser may put off. A page without the
    // text inlined takes the usual way.
    startWasm: function () {
      if (typeof wasmBinaryFile !== 'string' || wasmBinaryFile.indexOf('data:') !== 0
          || typeof tryParseAsDataURI !== 'function' || typeof WebAssembly !== 'object')
        return;
      Module['instantiateWasm'] = function (imports, receiveInstance) {
        var text = wasmBinaryFile.slice(wasmBinaryFile.indexOf(',') + 1);
        var bytes = typeof Uint8Array.fromBase64 === 'function' ? Uint8Array.fromBase64(text)
          : tryParseAsDataURI(wasmBinaryFile);
        WebAssembly.instantiate(bytes, imports).then(function (result) {
          receiveInstance(result['instance'], result['module']);
        }, function (reason) {
          abort(reason);
        });
        return {};
      };
    },
  },

  web_create__deps: ['$web'],
  web_create: function (kind) {
    var element;
    switch (kind) {
      case {{{ webCodes.ElementKind.Page }}}:
        element = web.windowBox = document.getElementById('window');
        web.clientArea = document.getElementById('form');
        break;
      case {{{ webCodes.ElementKind.Canvas }}}: element = document.createElement('canvas'); break;
      case {{{ webCodes.ElementKind.Text }}}: element = document.createElement('span'); break;
      case {{{ webCodes.ElementKind.Picture }}}:
        element = document.createElement('img');
        element.draggable = false;
        break;
      case {{{ webCodes.ElementKind.Button }}}:
        element = document.createElement('button');
        element.type = 'button';
        break;
      case {{{ webCodes.ElementKind.Slider }}}: element = web.makeSlider(); break;
      case {{{ webCodes.ElementKind.Box }}}:
      case {{{ webCodes.ElementKind.Window }}}:
        element = document.createElement('div');
        break;
    }
    var form = document.getElementById('form');
    if (kind !== {{{ webCodes.ElementKind.Page }}}) {
      element.style.position = 'absolute';
      (kind === {{{ webCodes.ElementKind.Window }}} ? document.body : form).appendChild(element);
    }
    web.elements.push(element);
    web.shadows.push(web.shadowOf());
    return web.elements.length - 1;
  },

  web_destroy__deps: ['$web'],
  web_destroy: function (handle) {
    var element = web.elements[handle];
    if (element && element !== web.windowBox && element.parentNode)
      element.parentNode.removeChild(element);
    web.elements[handle] = null;
    web.shadows[handle] = web.shadowOf();
  },

  web_set_id__deps: ['$web'],
  web_set_id: function (handle, name) {
    var element = web.elements[handle];
    if (element !== web.windowBox) element.id = UTF8ToString(name);
  },

  web_set_bounds__deps: ['$web'],
  web_set_bounds: function (handle, left, top, width, height, sized) {
    var style = web.elements[handle].style;
    var shadow = web.shadows[handle];
    if (shadow.left === left && shadow.top === top
        && (!sized || (shadow.width === width && shadow.height === height)))
      return;
    web.remember(handle);
    if (shadow.left !== left) {
      shadow.left = left;
      style.left = left + 'px';
    }
    if (shadow.top !== top) {
      shadow.top = top;
      style.top = top + 'px';
    }
    if (sized && shadow.width !== width) {
      shadow.width = width;
      style.width = width + 'px';
    }
    if (sized && shadow.height !== height) {
      shadow.height = height;
      style.height = height + 'px';
    }
  },

  // The size the element takes on the page (a label's text), as width * 65536 + height.
  web_measure__deps: ['$web'],
  web_measure: function (handle) {
    var element = web.elements[handle];
    if (element.hidden) {
      element.hidden = false;
      var size = element.offsetWidth * 65536 + element.offsetHeight;
      element.hidden = true;
      return size;
    }
    return element.offsetWidth * 65536 + element.offsetHeight;
  },

  web_set_text__deps: ['$web'],
  web_set_text: function (handle, text) {
    var value = UTF8ToString(text);
    var shadow = web.shadows[handle];
    if (shadow.text === value) return;
    web.remember(handle);
    shadow.text = value;
    web.elements[handle].textContent = value;
  },

  // The same, the element taken out of the page and put back at its place with the new
  // text: a screen reader meets a new element there, not a change within a live region,
  // and announces nothing.
  web_renew_text__deps: ['$web'],
  web_renew_text: function (handle, text) {
    var value = UTF8ToString(text);
    var shadow = web.shadows[handle];
    if (shadow.text === value) return;
    web.remember(handle);
    shadow.text = value;
    var element = web.elements[handle];
    var parent = element.parentNode;
    var next = element.nextSibling;
    parent.removeChild(element);
    element.textContent = value;
    parent.insertBefore(element, next);
  },

  // Puts the element right after the element `after` in the page (the order a screen reader
  // reads them in).
  web_place_after__deps: ['$web'],
  web_place_after: function (handle, after) {
    var element = web.elements[handle];
    var previous = web.elements[after];
    if (previous.nextSibling !== element)
      previous.parentNode.insertBefore(element, previous.nextSibling);
  },

  web_set_visible__deps: ['$web'],
  web_set_visible: function (handle, visible) {
    var shadow = web.shadows[handle];
    var hidden = !visible;
    if (shadow.hidden === hidden) return;
    web.remember(handle);
    shadow.hidden = hidden;
    web.elements[handle].hidden = hidden;
  },

  web_set_style__deps: ['$web'],
  web_set_style: function (handle, property, value) {
    web.elements[handle].style.setProperty(UTF8ToString(property), UTF8ToString(value));
  },

  web_set_attribute__deps: ['$web'],
  web_set_attribute: function (handle, name, value) {
    var element = handle ? web.elements[handle] : document.documentElement;
    if (value) element.setAttribute(UTF8ToString(name), UTF8ToString(value));
    else element.removeAttribute(UTF8ToString(name));
  },

  web_focus__deps: ['$web'],
  web_focus: function (handle) {
    web.elements[handle].focus({ preventScroll: false });
  },

  web_focused__deps: ['$web'],
  web_focused: function () {
    var index = web.elements.indexOf(document.activeElement);
    return index < 0 ? 0 : index;
  },

  web_listen__deps: ['$web'],
  web_listen: function (handle, what) {
    var element = web.elements[handle];
    switch (what) {
      case {{{ webCodes.Listen.Button }}}:
        web.listen(element, handle, 'click', {{{ webCodes.Event.Click }}});
        break;
      case {{{ webCodes.Listen.TrackBar }}}: // keys, dragging, the wheel
        web.listen(element, handle, 'keydown', {{{ webCodes.Event.KeyDown }}}, function (e) {
          return [web.keyOf(e), web.modifiers(e), 0];
        });
        web.listen(element, handle, 'keyup', {{{ webCodes.Event.KeyUp }}}, function (e) {
          return [web.keyOf(e), web.modifiers(e), 0];
        });
        web.listenSliderPointer(element, handle);
        web.listen(element, handle, 'wheel', {{{ webCodes.Event.Wheel }}}, function (e) {
          return [web.wheelTurn(e), e.shiftKey || e.ctrlKey ? 1 : 0, 0];
        });
        break;
      case {{{ webCodes.Listen.Page }}}: // shortcuts, and whether the page can be seen
        // The window's shortcuts have a key before the element that has the keyboard, as on
        // the desktop. A window in front of the form (the list of keys) has it first, and
        // what it leaves to the form reaches the shortcuts after it.
        var inWindow = function (event) {
          var target = event.target;
          return !!(target && target.closest && target.closest('.text-window'));
        };
        var shortcut = function (event) {
          if (web.send(handle, {{{ webCodes.Event.KeyDown }}}, web.keyOf(event),
              web.modifiers(event), 0)) {
            event.preventDefault();
            event.stopPropagation();
          }
        };
        document.addEventListener('keydown', function (event) {
          if (!inWindow(event)) shortcut(event);
        }, true);
        document.addEventListener('keydown', function (event) {
          if (inWindow(event)) shortcut(event);
        });
        document.addEventListener('visibilitychange', function () {
          web.send(handle, {{{ webCodes.Event.Visibility }}}, document.hidden ? 0 : 1, 0, 0);
        });
        window.addEventListener('languagechange', function () {
          web.send(handle, {{{ webCodes.Event.LanguageChange }}}, 0, 0, 0);
        });
        break;
      case {{{ webCodes.Listen.Graph }}}: // the pointer and, once pinned, the keys
        var at = function (e) {
          var box = element.getBoundingClientRect();
          var scale = box.width > 0 ? element.offsetWidth / box.width : 1;
          // In 1/256 of a logical pixel: the pointer may lie between logical pixels.
          return [Math.floor((e.clientX - box.left) * scale * 256),
            Math.floor((e.clientY - box.top) * scale * 256), e.button];
        };
        // A mouse or pen shows the cursor where it hovers and pins it with a press; a finger
        // pins it where it touches and, held down, moves the pinned cursor along.
        var touching = null;
        element.addEventListener('pointermove', function (event) {
          if (event.pointerType !== 'touch') {
            var args = at(event);
            web.send(handle, {{{ webCodes.Event.PointerMove }}}, args[0], args[1], args[2]);
          } else if (touching === event.pointerId) {
            var held = at(event);
            if (web.send(handle, {{{ webCodes.Event.PointerDown }}}, held[0], held[1], 0))
              event.preventDefault();
          }
        });
        var pressTaken = false;
        element.addEventListener('pointerdown', function (event) {
          var args = at(event);
          pressTaken = !!web.send(handle, {{{ webCodes.Event.PointerDown }}},
            args[0], args[1], args[2]);
          if (!pressTaken) return;
          event.preventDefault();
          event.stopPropagation();
          if (event.pointerType === 'touch' && event.isPrimary) {
            touching = event.pointerId;
            try { element.setPointerCapture(event.pointerId); } catch (e) { }
          }
        });
        // Taken, the press leaves the focus where it is (the cursor may move it itself).
        element.addEventListener('mousedown', function (event) {
          if (pressTaken) event.preventDefault();
        });
        var lift = function (event) {
          if (touching === event.pointerId) touching = null;
        };
        element.addEventListener('pointerup', lift);
        element.addEventListener('pointercancel', lift);
        element.addEventListener('pointerleave', function (event) {
          if (event.pointerType !== 'touch')
            web.send(handle, {{{ webCodes.Event.PointerLeave }}}, 0, 0, 0);
        });
        // A tap outside the graphs takes the keyboard from a graph that holds it, and with it
        // the pinned cursor, also where a browser leaves the focus as it is on a tap (on a
        // button in Safari, on the page's empty parts). The help window in front keeps it.
        if (!web.graphTapWatch) {
          web.graphTapWatch = true;
          document.addEventListener('pointerdown', function (event) {
            var focused = document.activeElement;
            var target = event.target;
            if (event.pointerType !== 'touch' || !focused || focused.tagName !== 'CANVAS'
                || web.elements.indexOf(focused) <= 0 || target.tagName === 'CANVAS'
                || (target.closest && target.closest('.text-window')))
              return;
            focused.blur();
          }, true);
        }
        web.listen(element, handle, 'keydown', {{{ webCodes.Event.KeyDown }}}, function (e) {
          return [web.keyOf(e), web.modifiers(e), 0];
        });
        web.listen(element, handle, 'blur', {{{ webCodes.Event.Blur }}}, function (e) {
          return [Math.max(web.elements.indexOf(e.relatedTarget), 0), 0, 0];
        });
        break;
      case {{{ webCodes.Listen.TextWindow }}}: // Escape and its close box
        web.listen(element, handle, 'keydown', {{{ webCodes.Event.KeyDown }}}, function (e) {
          return [web.keyOf(e), web.modifiers(e), 0];
        });
        break;
    }
  },

  // The slider's range and value. Reversed, the slider holds the negated position (so a
  // screen reader's number is the value the position means) and shows its maximum at the top.
  web_set_range__deps: ['$web'],
  web_set_range: function (handle, minimum, maximum, position, reversed) {
    var slider = web.elements[handle];
    slider.range = {
      low: reversed ? -maximum : minimum,
      high: reversed ? -minimum : maximum,
      value: reversed ? -position : position,
      reversed: !!reversed,
    };
    web.drawSlider(slider);
  },

  web_set_picture__deps: ['$web'],
  web_set_picture: function (handle, name) {
    var element = web.elements[handle];
    var url = bewegungenPictures[UTF8ToString(name)];
    if (element.tagName === 'IMG') {
      element.src = url;
    } else {
      var link = document.querySelector('link[rel=icon]') || document.createElement('link');
      link.rel = 'icon';
      link.href = url;
      document.head.appendChild(link);
    }
  },

  web_set_canvas_size__deps: ['$web'],
  web_set_canvas_size: function (handle, width, height) {
    var canvas = web.elements[handle];
    canvas.width = width;
    canvas.height = height;
  },

  // The rectangle (x, y, width, height) of a canvas's picture into the canvas: the whole
  // picture, `canvasWidth` × `canvasHeight` R, G, B, A bytes, lies at `rgba` in the
  // program's memory. The page reads it there through an image made once (again only when
  // the memory has grown), so a tick copies no bytes of its own and leaves no garbage.
  web_put_pixels__deps: ['$web'],
  web_put_pixels: function (handle, rgba, canvasWidth, canvasHeight, x, y, width, height) {
    var canvas = web.elements[handle];
    var picture = canvas.bewegungenPicture;
    if (!picture || picture.buffer !== HEAPU8.buffer || picture.at !== rgba
        || picture.image.width !== canvasWidth || picture.image.height !== canvasHeight) {
      picture = canvas.bewegungenPicture = {
        buffer: HEAPU8.buffer,
        at: rgba,
        context: canvas.getContext('2d'),
        image: new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba,
          canvasWidth * canvasHeight * 4), canvasWidth, canvasHeight),
      };
    }
    picture.context.putImageData(picture.image, 0, 0, x, y, width, height);
  },

  web_now: function () {
    return performance.now();
  },

  // The timer's shot; the handler is one function for all, made once.
  web_set_timeout__deps: ['$web'],
  web_set_timeout: function (milliseconds, timer) {
    return setTimeout(web.timeout, milliseconds, timer);
  },

  web_clear_timeout: function (id) {
    clearTimeout(id);
  },

  // Once the page's next frame is drawn (or after a short while, should the page be hidden
  // and draw none), the program hears of it.
  web_after_paint: function () {
    var done = false;
    var tell = function () {
      if (done) return;
      done = true;
      Module['_web_painted']();
    };
    requestAnimationFrame(function () { setTimeout(tell, 0); });
    setTimeout(tell, 500);
  },

  // The program's window is made and shown. Only a test build of the page (test_hooks.js)
  // does something here.
  web_ready: function () {
  },

  // The decimal separator of the browser's language, written into `out` (UTF-8, NUL-ended).
  web_decimal_separator: function (out, size) {
    var separator = '.';
    try {
      var parts = new Intl.NumberFormat(navigator.language).formatToParts(1.5);
      for (var i = 0; i < parts.length; ++i)
        if (parts[i].type === 'decimal') separator = parts[i].value;
    } catch (e) {
    }
    stringToUTF8(separator, out, size);
  },

  // In full screen the window is the whole screen: its width then (the viewport's, which
  // needs no layout to read); 0 otherwise.
  web_full_screen_width: function () {
    return document.fullscreenElement ? window.innerWidth : 0;
  },

  web_scroll_bars__deps: ['$web'],
  web_scroll_bars: function () {
    if (web.hold.on) {
      web.takeHeldRange();
      return web.hold.bars;
    }
    return web.scrollBars();
  },

  // Holds the window's scroll range as it is now (hold), or lets it follow the form's
  // components again. Moves made within one turn of the script are laid out once anyway;
  // only a hold still on when the turn ends needs the client area clipped to the range held.
  web_hold_scroll_range__deps: ['$web'],
  web_hold_scroll_range: function (hold) {
    var held = web.hold;
    if (hold) {
      held.on = true;
      held.taken = false;
      held.count = 0;
      // One look at the end of the turn, however many holds it makes.
      if (!held.queued) {
        held.queued = true;
        queueMicrotask(web.holdTurnEnds);
      }
    } else {
      var form = web.clientArea;
      if (held.clipped) {
        form.style.overflow = '';
        form.style.width = held.clippedWidth;
        form.style.height = held.clippedHeight;
      }
      held.on = false;
      held.clipped = false;
      held.count = 0;
      ++held.turn;
    }
  },

  web_set_title: function (text) {
    document.title = UTF8ToString(text);
  },

  web_toggle_full_screen: function () {
    if (document.fullscreenElement) document.exitFullscreen().catch(function () {});
    else document.documentElement.requestFullscreen().catch(function () {});
  },

  // The program ends: the page closes if the browser lets it (a tab the user opened it
  // won't), else it says so and keeps nothing running.
  web_close: function () {
    window.close();
    setTimeout(function () {
      if (window.closed) return;
      document.body.textContent = '';
      var note = document.createElement('p');
      note.style.font = '19px "Liberation Sans", Arial, sans-serif';
      note.style.margin = '16px';
      note.textContent = document.title + ' ist beendet. Neu laden startet es wieder.';
      document.body.appendChild(note);
    }, 100);
  },

  // The clipboard takes the copies in the order made: a picture's (its PNG made first) must
  // not land after a text copied later.
  web_copy_text__deps: ['$web'],
  web_copy_text: function (text) {
    var value = UTF8ToString(text);
    if (navigator.clipboard)
      web.copy(function () { return navigator.clipboard.writeText(value); });
  },

  // A picture as R, G, B, A bytes onto the clipboard, as PNG.
  web_copy_picture__deps: ['$web'],
  web_copy_picture: function (rgba, width, height) {
    var canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    var bytes = new Uint8ClampedArray(HEAPU8.buffer.slice(rgba, rgba + width * height * 4));
    canvas.getContext('2d').putImageData(new ImageData(bytes, width, height), 0, 0);
    if (!navigator.clipboard || typeof ClipboardItem === 'undefined') return;
    var blob = new Promise(function (resolve) { canvas.toBlob(resolve, 'image/png'); });
    web.copy(function () {
      return navigator.clipboard.write([new ClipboardItem({ 'image/png': blob })]);
    });
  },

  // A text window: a title, a table of sections, a close box; handle of the whole.
  web_text_window_fill__deps: ['$web'],
  web_text_window_fill: function (handle, json) {
    var box = web.elements[handle];
    var table = JSON.parse(UTF8ToString(json));
    box.setAttribute('role', 'dialog');
    box.setAttribute('aria-label', table.title);
    box.tabIndex = -1;
    box.className = 'text-window';
    var head = document.createElement('div');
    head.className = 'title';
    head.textContent = table.title;
    var close = document.createElement('button');
    close.type = 'button';
    close.textContent = '\u00D7';
    close.setAttribute('aria-label', 'Schlie\u00DFen');
    close.addEventListener('click', function () {
      web.send(handle, {{{ webCodes.Event.CloseBox }}}, 0, 0, 0);
    });
    head.appendChild(close);
    box.appendChild(head);
    var grid = document.createElement('table');
    table.sections.forEach(function (section) {
      var row = grid.insertRow();
      var cell = document.createElement('th');
      cell.colSpan = 2;
      cell.textContent = section.title;
      row.appendChild(cell);
      section.rows.forEach(function (line) {
        var r = grid.insertRow();
        r.insertCell().textContent = line[0];
        r.insertCell().textContent = line[1];
      });
    });
    box.appendChild(grid);
  },

  // The slider's geometry for the program's pointer machine: how far its thumb travels from
  // the top end to the bottom end, and the thumb's length, in logical pixels.
  web_slider_travel__deps: ['$web'],
  web_slider_travel: function (handle) {
    return web.elements[handle].offsetHeight - web.sliderThumb;
  },
  web_slider_thumb__deps: ['$web'],
  web_slider_thumb: function () {
    return web.sliderThumb;
  },

  web_sound_available__deps: ['$web'],
  web_sound_available: function () {
    return web.audioContext() ? 1 : 0;
  },

  // `count` samples of 16 bits at `rate` per second, from `samples` in the program's memory,
  // played once what `sound` was given before has been: each buffer starts where the one
  // before ends. When the last has been heard, the program hears of it (_web_sound_drained).
  web_sound_append__deps: ['$web'],
  web_sound_append: function (sound, samples, count, rate) {
    var context = web.audioContext();
    if (!context || count <= 0) return;
    var buffer = context.createBuffer(1, count, rate);
    var data = buffer.getChannelData(0);
    var first = samples >> 1;
    for (var i = 0; i < count; ++i) data[i] = HEAP16[first + i] / 32768;
    var source = context.createBufferSource();
    source.buffer = buffer;
    source.connect(context.destination);
    var queue = web.soundQueue(sound);
    var at = Math.max(context.currentTime, queue.end);
    source.onended = function () {
      var index = queue.sources.indexOf(source);
      if (index < 0) return;
      queue.sources.splice(index, 1);
      source.disconnect();
      if (queue.sources.length === 0) {
        queue.end = 0;
        Module['_web_sound_drained'](sound);
      }
    };
    source.start(at);
    queue.sources.push(source);
    queue.end = at + count / rate;
  },

  // Silences all `sound` was given, at once; no word of its end follows.
  web_sound_stop__deps: ['$web'],
  web_sound_stop: function (sound) {
    var queue = web.soundQueues[sound];
    if (!queue) return;
    queue.sources.forEach(function (source) {
      source.onended = null;
      try { source.stop(); } catch (e) { }
      source.disconnect();
    });
    queue.sources = [];
    queue.end = 0;
  },
});
