// page -- the game's page: runs the program on the canvas, with the settings of the page's address
// as its options, and offers what the command line offers elsewhere.
//
// Every run is a fresh program (createQuarnix). It records itself (--record), so the last run's
// recording can be downloaded as a .qrpl file; a .qrpl file opened here is played back (--replay).
// Both play in the terminal and Windows builds too. window.quarnix is the test interface:
// screenText() the 25 rows of the last picture, state() the game state as a --state file holds it
// (at the end of a run, the state it ended in), running() false once the program has ended.
'use strict';

(function() {
// Settings of the address that are the page's own rather than the program's options.
var kPageSettings = ['palette'];
var kRecordingPath = '/quarnix.qrpl';
var kReplayPath = '/replay.qrpl';

var settings = new URLSearchParams(location.search);
var canvas = document.getElementById('canvas');
var messages = document.getElementById('messages');
var program = null;  // the running program's module, once it is ready
var running = false;
var finalState = null;  // the state the last run ended in
var recordingUrl = null;
var nextReplay = null;  // a recording to play once the running program has ended

// Settings a replay takes from its file instead.
var kRecordedSettings = ['seed', 'dt', 'keys'];
// Options that have no place in a page: a headless run would hold the page's one thread for good,
// and the page itself records every run and plays the recordings opened in it.
var kRefusedSettings = ['headless', 'record', 'replay'];

// Every setting of the address as the option of its name: ?seed=7&fps=60 is --seed 7 --fps 60,
// and a setting without a value is a flag.
function optionsFromAddress(replaying) {
  var options = [];
  settings.forEach(function(value, name) {
    if (kPageSettings.indexOf(name) >= 0 || (replaying && kRecordedSettings.indexOf(name) >= 0))
      return;
    if (kRefusedSettings.indexOf(name) >= 0) {
      showMessage('?' + name + ': the page leaves it out (it shows the game, and records it)');
      return;
    }
    options.push('--' + name);
    if (value !== '')
      options.push(value);
  });
  return options;
}

// What the program writes (its reports, a failed check's report, a bad option) is listed here.
function showMessage(text) {
  messages.hidden = false;
  messages.textContent += text + '\n';
}

function keepRecording(module) {
  var bytes;
  try {
    bytes = module.FS.readFile(kRecordingPath);
  } catch (error) {
    return;
  }
  if (recordingUrl)
    URL.revokeObjectURL(recordingUrl);
  recordingUrl = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
  var link = document.getElementById('download');
  link.href = recordingUrl;
  link.hidden = false;
}

function showEnded(status) {
  running = false;
  showSoundLine();
  if (nextReplay) {
    var replay = nextReplay;
    nextReplay = null;
    return start(replay);
  }
  document.getElementById('ended-text').textContent = status == 0 ?
      'The program has ended.' :
      'The program has ended (exit status ' + status + ').';
  document.getElementById('ended').hidden = false;
  document.getElementById('again').focus();
}

function start(replay) {
  document.getElementById('ended').hidden = true;
  messages.textContent = '';
  messages.hidden = true;
  finalState = null;
  program = null;
  running = true;
  var options = optionsFromAddress(!!replay).concat(['--record', kRecordingPath]);
  if (replay)
    options.push('--replay', kReplayPath);
  createQuarnix({
    canvas: canvas,
    arguments: options,
    quarnixPalette: settings.get('palette') || 'modern',
    print: showMessage,
    printErr: showMessage,
    preRun: [function(module) {
      if (replay)
        module.FS.writeFile(kReplayPath, replay);
    }],
    // The run is over and the program is about to exit: what it leaves is kept first.
    onQuarnixEnded: function() {
      finalState = readState(this);
      keepRecording(this);
    },
    onExit: showEnded,
  }).then(function(module) {
    program = module;
    showSoundLine();
  });
}

function readState(module) {
  var text = module._QuarnixPageState();
  return text ? JSON.parse(module.UTF8ToString(text)) : null;
}

// The sound starts at the first key or click (browsers keep it suspended until then); the line
// stays until it plays, and is not shown where the program has no sound or has ended.
var soundLine = document.getElementById('sound');
function showSoundLine() {
  soundLine.hidden =
      !running || !program || !program.quarnixAudioRunning || !!program.quarnixAudioRunning();
}
function resumeSound() {
  if (!running || !program || !program.quarnixAudioResume)
    return;
  var started = program.quarnixAudioResume();
  if (started && started.then)
    started.then(showSoundLine, showSoundLine);
  else
    showSoundLine();
}
window.addEventListener('keydown', resumeSound, true);
window.addEventListener('pointerdown', resumeSound, true);

// While a game runs, leaving the page (Ctrl+W among others) is asked about first.
window.addEventListener('beforeunload', function(event) {
  if (!running)
    return;
  event.preventDefault();
  event.returnValue = '';
});

// Fullscreen, and there the keyboard locked where the browser can (Ctrl+W, Ctrl+T and Escape
// then reach the game; holding Escape leaves fullscreen).
document.getElementById('fullscreen').addEventListener('click', function() {
  document.documentElement.requestFullscreen()
      .then(function() {
        if (navigator.keyboard && navigator.keyboard.lock)
          return navigator.keyboard.lock();
      })
      .catch(function(error) {
        showMessage('Fullscreen: ' + error.message);
      });
});
if (!(navigator.keyboard && navigator.keyboard.lock))
  document.getElementById('lock-note').textContent =
      'fullscreen with the keyboard locked (which this browser cannot do)';

document.getElementById('again').addEventListener('click', function() {
  start(null);
});

document.getElementById('open').addEventListener('change', function(event) {
  var file = event.target.files[0];
  event.target.value = '';
  if (!file || (running && !program))
    return;
  file.arrayBuffer().then(function(buffer) {
    var replay = new Uint8Array(buffer);
    if (!running)
      return start(replay);
    // The game that runs ends first, as when the page is left, and the replay follows it.
    nextReplay = replay;
    try {
      program._PlatformPageEnd();
    } catch (exit) {
      // The program's exit unwinds through here; onExit then starts the replay.
      if (!exit || exit.name != 'ExitStatus')
        throw exit;
    }
  });
});

// The program's own help, every option and setting (--help-all: the address's settings are
// options), from a run of its own.
document.getElementById('help-button').addEventListener('click', function() {
  var help = document.getElementById('help');
  if (!help.hidden) {
    help.hidden = true;
    return;
  }
  var lines = [];
  createQuarnix({
    arguments: ['--help-all'],
    print: function(line) {
      lines.push(line);
    },
    printErr: function(line) {
      lines.push(line);
    },
    onExit: function() {
      help.textContent = lines.join('\n');
      help.hidden = false;
    },
  });
});

// A button clicked keeps no focus: the keys that follow are the game's, not the button's.
document.querySelectorAll('button, .button').forEach(function(control) {
  control.addEventListener('click', function() {
    control.blur();
  });
});

window.quarnix = {
  screenText: function() {
    return program && program.quarnixScreenText ? program.quarnixScreenText() : [];
  },
  state: function() {
    if (!running)
      return finalState;
    return program ? readState(program) : null;
  },
  running: function() {
    return running;
  },
  // For the benchmarks: the first picture's time since the page started loading, the pictures
  // drawn and the time drawing them took, in milliseconds.
  times: function() {
    return program && program.quarnixTimes ? program.quarnixTimes() : null;
  },
};

start(null);
})();
