<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR" sourcelanguage="en">
<context>
    <name>Dialogs</name>
    <message>
        <source>About Orvantis Cantalo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MIDI Files (*.mid)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Sound Mixer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preference</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> MIDI Settings </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MIDI &amp;Device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MIDI Channel %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MIDI Cha&amp;nnel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Expression</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Channel &amp;Volume</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Volume Change</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Select Language for UI and Menu </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  English</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  Korean</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select &amp;Language</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preset Management</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select/Enter Preset Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save preset &amp;automatically if its settings are modified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preset Rename</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>From</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tip of the Day</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Tips on StartUp</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next Tip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Menus</name>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Export MIDI file...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Control</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;MIDI Out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;On</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O&amp;ff</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Volume &amp;Envelope</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sound &amp;Waveform</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frequency &amp;Spectrum</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom &amp;In</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom &amp;Out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Auto Scale</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Note Syllables Style</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Note Key (C D E F G A B)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Deutsch Key (C D E F G A H)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Solfeggio (Do Re Mi Fa Sol La Si)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sol&amp;fege (Do Re Mi Fa So La Ti)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Japanese (Do Re Mi Fa Sol La Si)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ja&amp;panese (Ha Ni Ho He To I Ro)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Korean (Do Re Mi Fa Sol La Si)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ko&amp;rean (Da La Ma Ba Sa Ga Na)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Half Note</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Auto Change</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flat (&amp;b) always</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sharp (&amp;#) always</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Pitch Bend Effect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Volume Change Effect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>B&amp;rightness Effect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preset &amp;Management...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pre&amp;ference...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Input</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Microphone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Line-In</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Volume Control...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Record Control...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Microphone &amp;Boost</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Noise Reduction</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Capture Noise Print</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Noise-&amp;Robust Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Tip of the Day...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Online &amp;Information...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Online &amp;FAQ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Online &amp;User&apos;s Forum...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Online &amp;Check Update...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;About Orvantis Cantalo...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Orvantis Cantalo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rotate display mode of input sound (W)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select volume envelope display mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select sound waveform display mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select frequency spectrum display mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set zoom scale x1 (Alt+0)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set zoom scale x2 (Alt+1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set zoom scale x4 (Alt+2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set zoom scale x8 (Alt+3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set zoom scale x16 (Alt+4)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set zoom scale x32 (Alt+5)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set zoom scale x64 (Alt+6)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set auto zoom scale (Z)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom control knob</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select input as microphone (Ctrl+M)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select input as line-in (Ctrl+L)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Toggle microphone boost (Ctrl+B)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Toggle noise reduction (N)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Capture noise print from current input sound (Ctrl+N)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Input volume control lever (Ctrl+Up/Down)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Toggle real-time MIDI out (M)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turn Cantalo on (O)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turn Cantalo off (F)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cantalo on/off switch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Toggle pitch-bend effect of MIDI out (P)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Toggle volume change effect of MIDI out (V)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Toggle brightness effect of MIDI out (R)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Onset detection sensitivity control knob</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Manual onset generator</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open preset management dialog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use mouse-wheel to change octave in MIDI out (double-click to reset)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transpose one octave up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transpose one octave down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maximum volume control lever to set highest input level equivalent to the loudest MIDI level</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Onset volume control lever to detect onset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minimum volume control lever to turn MIDI out off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lowest effective note control lever</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Highest effective note control lever</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Toggle noise-robust mode for noisy rooms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Silent input sound should show a uniform cepstrum across the frequency range. A skewed pattern or a curve with some otable peaks means a noise was induced to the input. NOISE REDUCTION enables Orvantis Cantalo to remove unwanted noise.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Noise from a microphone, mixer, soundcard, or power may cause error in pitch detection. You can enhance the hit ratio n pitch detection by enabling NOISE REDUCTION even when you use low-cost microphone and/or soundcard.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Captured noise print is used for noise removal. If you want to CAPTURE NOISE PRINT, click the button or press Ctrl+N in ilence. You must re-capture noise print for anoother input device as every device has a different shape in its noise pattern.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Without captured noise print, the LED is off, and hence, the noise cannot be removed. Clicking the button or pressing  shortcut key &apos;Ctrl+N&apos; initiates capturing of the noise print, turning the LED on red. Please check if the LED is red when you are using NOISE REDUCTION.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You can toggle the NOISE REDUCTION function by pressing the button or a shortcut key &apos;N&apos;. The yellow LED indicates oise Reduction is on, whereas the white button indicates off.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You can select an input device as MIC by pressing &apos;Ctrl+M&apos;. The MIC LED is red when it is selected. If not selected, ou can select it on Record Control dialog activated by pressing &apos;Ctrl+R&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You can select an input device as LINE IN by pressing &apos;Ctrl+L&apos;. The LINE IN LED is red when it is selected. If not elected, you can select it on Record Control dialog activated by pressing &apos;Ctrl+R&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You can select any sound input device out of recording devices available for your soundcard through Record Control. You can popup the dialog by pressing &apos;Ctrl+R&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Input level slider indicates the recording volume level of current input device. You can change the level by dragging the slider or by pressing Control plus up/down arrow keys.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You can boost up the sound input level of microphone by pressing MIC BOOST button or &apos;Ctrl+B&apos;. Some soundcards may not be able to support this boost function.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The input sound level (dB - decibel) is determined by the input device and soundcard, and displayed on the upper left area of the input level slider. 0dB means the highest(loudest) sound level, and lower levels are expressed in negative values.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>When using an electric guitar for input source, use your line input device instead of your microphone, and connect your guitar&apos;s output connector to the line-in port of your soundcard. You may use your hardware mixer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You can rotate knob dial buttons by dragging vertically. Mouse-drag up to rotate the knob clockwise, and mouse-drag own to rotate it counterclockwise.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orvantis Cantalo supports 128 standard MIDI voices for output sound. By clicking the window with current instrument choice you will see the list of some other selectable instruments.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Available note syllables are: Note Key, Deutsch Key, Solfeggio, Solfege, Japanese syllables, and Korean syllables. Select one in the menu, &apos;Options - Note Syllables Style&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Press a shortcut key &apos;#&apos; or &apos;b(B)&apos; to have Orvantis Cantalo display half notes with #(sharp) or b(flat) only respectively. Press &apos;A&apos; to display commonly used # or b halfnotes, e.g. C#, Eb, F#, G#, Bb.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orvantis Cantalo displays input sound signal in volume envelope, waveform or frequency spectrum by means of internal requency analyzer. A shortcut key &apos;W&apos; rotates these display forms. The frequency spectrum ranges from 0 Hz to 5,513 Hz.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You can zoom in or out the scale in a volume envelope / waveform / frequency spectrum. Zoom scale ranges from 1 to 64 imes. Press a shortcut key &apos;Z&apos; to set the zoom scale automatic. Or you can press &apos;+&apos; or &apos;-&apos; key to increase the scale as two imes or a half times respectively.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A shortcut key &apos;M&apos; toggles real-time MIDI out. When you turn MIDI OUT on while using a headset, you can hear great MIDI sound instead of your real voice.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orvantis Cantalo captures MIDI data while real-time MIDI out is on, and can export the MIDI data to an external MIDI file when Cantalo is off. When you turn Cantalo on, captured buffer is cleared and new MIDI data will be captured.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Using octave transpose function, you can make higher octave sound, i.e. piccolo, or lower octave sound, i.e. tuba or bass.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A shortcut key &apos;P&apos; toggles MIDI pitchbend effect. Pitchbend effect makes MIDI sound expressive close to real acoustic sound delivering vabration and continuous pitch change.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A shortcut key &apos;R&apos; toggles MIDI brightness effect. Brightness effect makes MIDI sound expressive if timbre is bright or dark. You can use vowel change, i.e. Aaa ~ Eee. If your MIDI device does not support brightness, brightness expression can not be efficient.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Onset Sensitivity allows you to express MIDI sound as you like. When it becomes to MIN, Orvantis Cantalo rarely detects onset of pitch and vice versa. When it becomes to MAX, you will have the same effect as if you are enabling Pitchbend.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orvantis Cantalo allows you to save and load as much presets as you like. Use appropriate Presets depends on your musical works.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DirectSound Initialization Error
Check if DirectX is installed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot start play</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot resume play</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error in reading wave file to play</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Empty wave file error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot open sound play device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error in playing sound</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to receive input signal from DirectSound.
Try Again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot find sound input device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot open sound input device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot create wave file to record sound</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error in sound input process</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot assign wave file while recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You must stop recording first before clearing recording device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot create input buffer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PGM_ERR: Cannot start converting process</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PGM_ERR: Cannot start converting process: Invalid parameter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PGM_ERR: Cannot set levels: Invalid parameter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PGM_ERR: Cannot set instrument: Invalid parameter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PGM_ERR: Cannot set note range: Invalid parameter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PGM_ERR: Cannot set pitchbend: Invalid parameter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PGM_ERR: Cannot set calibration: Invalid parameter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PGM_ERR: Cannot set onset control: Invalid parameter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PGM_ERR: Cannot set scale: Invalid parameter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PGM_ERR: Cannot set filter: Invalid parameter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NOTICE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ERROR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to open MIDI device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to save MIDI file:
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid preset content</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to control preset:
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter preset name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preset name already exist. Overwrite it?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There was an error trying to rename the preset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restart Orvantis Cantalo to change current language code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not open new temporary file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid preset content in %1:
the lowest note lever (white key %2) must be at least 7 white keys below the highest (white key %3).
The note range stays as it was.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid preset content in %1:
the volume levers must lie in the order maximum, onset, minimum from the top, at least 3 apart (maximum %2, onset %3, minimum %4).
The levels stay as they were.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orvantis Cantalo is running</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid preset content in %1:
every zoom must be automatic (0) or 1, 2, 4, 8, 16, 32 or 64 (zoom %2, envelope %3, waveform %4, spectrum %5, automatic scale %6).
The zooms stay as they were.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An undefined error occurred.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file could not be located.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All or part of the path is invalid.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The permitted number of open files was exceeded.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file could not be accessed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There was an attempt to use an invalid file handle.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The current working directory cannot be removed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There are no more directory entries.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There was an error trying to set the file pointer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There was a hardware error.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SHARE.EXE was not loaded, or a shared region was locked.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There was an attempt to lock a region that was already locked.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The disk is full.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The end of file was reached.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An unknown file error occurred.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
