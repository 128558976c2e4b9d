// The test page's side of the contract suites' driver (driver_web.cpp). What a user does and
// what the screen shows come from the runner outside the page (run.mjs), which lends the
// page these functions: contractViewport, contractMouse, contractKey, contractScreen,
// contractDecodePng, contractPicture, contractDone. Points are in the client area of the
// form, the page's element #form; pictures go to the program as malloc'd arrays of
// width, height, then the pixels as 0xRRGGBB.

// Arguments for GoogleTest from the address: page.html#--gtest_filter=Button.*
if (typeof location !== 'undefined' && location.hash.length > 1)
  Module['arguments'] = decodeURIComponent(location.hash.substring(1)).split(' ');

var contractPage = {
  // What the page's clipboard has been given and not yet taken.
  clipboardWrites: [],

  origin: function () {
    var box = document.getElementById('form').getBoundingClientRect();
    return { x: box.left, y: box.top };
  },

  // Whether the element is on the page: laid out, not hidden.
  shown: function (element) {
    return !element.hidden && element.getClientRects().length > 0;
  },

  frame: function () {
    return new Promise(function (resolve) { requestAnimationFrame(function () { resolve(); }); });
  },

  settle: async function () {
    // Pictures still decoding, clipboard writes under way (each may start the next one),
    // then two frames drawn.
    var pictures = Array.prototype.slice.call(document.images).filter(function (image) {
      return image.src && !image.hidden;
    });
    await Promise.all(pictures.map(function (image) { return image.decode().catch(function () {}); }));
    await contractPage.frame();
    while (contractPage.clipboardWrites.length) {
      var writes = contractPage.clipboardWrites;
      contractPage.clipboardWrites = [];
      await Promise.all(writes.map(function (write) { return write.catch(function () {}); }));
      await contractPage.frame();
    }
    await contractPage.frame();
  },

  show: async function (width, height) {
    if (width > 0 && height > 0) await window['contractViewport'](width, height);
    if (!document.hasFocus()) window.focus();
    return 1;
  },

  // The form is the active window while the page has the keyboard and no text window of
  // its own has it.
  active: function () {
    var focused = document.activeElement;
    return document.hasFocus() && !(focused && focused.closest && focused.closest('[role=dialog]'))
      ? 1 : 0;
  },

  // The page is one window, every text window shown in front of it one more.
  windowCount: function () {
    var count = 1;
    document.querySelectorAll('[role=dialog]').forEach(function (box) {
      if (contractPage.shown(box)) ++count;
    });
    return count;
  },

  mouse: async function (kind, x, y) {
    var origin = contractPage.origin();
    await window['contractMouse'](kind, origin.x + x, origin.y + y);
  },

  // Moves the mouse to the first of `count` points (x, y pairs) of the client area that lies
  // in the window and not on the element; whether there was one.
  leave: async function (handle, points, count) {
    var element = web.elements[handle];
    var origin = contractPage.origin();
    for (var i = 0; i < count; ++i) {
      var x = origin.x + HEAP32[(points >> 2) + 2 * i] + 0.5;
      var y = origin.y + HEAP32[(points >> 2) + 2 * i + 1] + 0.5;
      if (x < 0 || y < 0 || x >= window.innerWidth || y >= window.innerHeight) continue;
      var under = document.elementFromPoint(x, y);
      if (!under || under === element || element.contains(under)) continue;
      await window['contractMouse'](0, x, y);
      return 1;
    }
    return 0;
  },

  // A key pressed and released with the keyboard on the element (0: wherever the keyboard
  // is): a shown element that does not have the keyboard is given it first.
  key: async function (handle, keys) {
    var element = handle ? web.elements[handle] : null;
    if (element && document.activeElement !== element && contractPage.shown(element))
      element.focus();
    await window['contractKey'](keys);
  },

  // The pixels the browser shows in `width` × `height` at (left, top) of the client area,
  // into `pixels`; whether the area lies in the page.
  screen: async function (left, top, width, height, pixels) {
    if (width <= 0 || height <= 0) return 1;
    var origin = contractPage.origin();
    var x = origin.x + window.scrollX + left;
    var y = origin.y + window.scrollY + top;
    var root = document.documentElement;
    if (x < 0 || y < 0 || x + width > Math.max(root.scrollWidth, window.innerWidth)
        || y + height > Math.max(root.scrollHeight, window.innerHeight))
      return 0;
    var shot = await window['contractScreen'](x, y, width, height);
    contractPage.putPixels(shot, pixels);
    return 1;
  },

  // A picture from the runner ({width, height, rgb: base64}) as 0xRRGGBB into `pixels`.
  putPixels: function (picture, pixels) {
    var bytes = atob(picture.rgb);
    var at = pixels >> 2;
    for (var i = 0, n = picture.width * picture.height; i < n; ++i)
      HEAPU32[at + i] = (bytes.charCodeAt(3 * i) << 16) | (bytes.charCodeAt(3 * i + 1) << 8)
        | bytes.charCodeAt(3 * i + 2);
  },

  madePicture: function (picture) {
    if (!picture || !(picture.width > 0)) return 0;
    var made = _malloc(4 * (2 + picture.width * picture.height));
    HEAPU32[made >> 2] = picture.width;
    HEAPU32[(made >> 2) + 1] = picture.height;
    contractPage.putPixels(picture, made + 8);
    return made;
  },

  madeText: function (text) {
    var size = lengthBytesUTF8(text) + 1;
    var made = _malloc(size);
    stringToUTF8(text, made, size);
    return made;
  },

  clipboardText: async function () {
    try {
      return contractPage.madeText(await navigator.clipboard.readText());
    } catch (e) {
      err('the clipboard holds no text: ' + e);
      return 0;
    }
  },

  // The clipboard's picture, as its PNG holds it, decoded outside the page.
  clipboardPicture: async function () {
    try {
      var items = await navigator.clipboard.read();
      for (var i = 0; i < items.length; ++i) {
        if (items[i].types.indexOf('image/png') < 0) continue;
        var bytes = new Uint8Array(await (await items[i].getType('image/png')).arrayBuffer());
        var text = '';
        for (var k = 0; k < bytes.length; ++k) text += String.fromCharCode(bytes[k]);
        return contractPage.madePicture(await window['contractDecodePng'](btoa(text)));
      }
    } catch (e) {
      err('the clipboard holds no picture: ' + e);
    }
    return 0;
  },

  // The browser's language is the user's regional setting. The page is not told: no
  // languagechange, as a user who changes it in the browser's settings before starting.
  language: async function (language) {
    if (!language) {
      delete navigator.language;
      delete navigator.languages;
      return;
    }
    Object.defineProperty(navigator, 'language', { value: language, configurable: true });
    Object.defineProperty(navigator, 'languages', { value: [language], configurable: true });
  },

  programPicture: async function (name) {
    return contractPage.madePicture(await window['contractPicture'](name));
  },
};

// The page's clipboard writes, to wait for them in settle().
if (typeof navigator !== 'undefined' && navigator.clipboard) {
  ['writeText', 'write'].forEach(function (method) {
    var original = navigator.clipboard[method].bind(navigator.clipboard);
    navigator.clipboard[method] = function () {
      var done = original.apply(null, arguments);
      contractPage.clipboardWrites.push(done);
      return done;
    };
  });
}
