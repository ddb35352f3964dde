// eslint.config.js — the lint of every JavaScript file of the tree (platform/web, tests/web, bench),
// run from the top of the tree by scripts/test.d/jslint.sh, with the packages of this folder.
'use strict';
const js = require('@eslint/js');
const globals = require('globals');

// What the game's script (Emscripten's runtime) gives the code built into it.
const kEmscripten = Object.fromEntries(
  [
    'Module',
    'FS',
    'IDBFS',
    'HEAPU8',
    'UTF8ToString',
    'addRunDependency',
    'removeRunDependency',
    'abort',
    'locateFile',
  ].map((name) => [name, 'readonly']),
);

module.exports = [
  js.configs.recommended,
  {
    rules: {
      'no-var': 'error',
      'prefer-const': 'error',
      'no-unused-vars': 'error',
    },
  },
  // The page's scripts, loaded by index.html one after another into the same global scope: page.js
  // (which defines Module, after the build's skyPlatform); skyAudio.js, also the audio worklet's.
  {
    files: ['platform/web/page.js'],
    languageOptions: { sourceType: 'script', globals: { ...globals.browser, skyPlatform: 'readonly' } },
  },
  {
    files: ['platform/web/skyAudio.js'],
    languageOptions: { sourceType: 'script', globals: { ...globals.browser, ...globals.audioWorklet } },
  },
  // Built into the game's script (--pre-js), after the page's scripts.
  {
    files: ['platform/web/webRuntime.js', 'platform/web/access.js'],
    languageOptions: {
      sourceType: 'script',
      globals: { ...globals.browser, ...kEmscripten, skyPlatform: 'readonly', SkyBlockPlayer: 'readonly' },
    },
  },
  {
    files: ['platform/web/sw.js'],
    languageOptions: { sourceType: 'script', globals: globals.serviceworker },
  },
  // Node programs; the tests' and benchmarks' functions that run in the page see its globals.
  {
    files: ['platform/web/stamp.js', 'platform/web/serve.js', 'tests/web/*.js', 'bench/**/*.js'],
    languageOptions: {
      sourceType: 'commonjs',
      globals: { ...globals.node, ...globals.browser, Module: 'readonly', skyPlatform: 'readonly' },
    },
  },
];
