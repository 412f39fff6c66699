;; Writes the full-context labels festival makes for its HTS voice from a text
;; file, one label a line, for gloop-voice to speak:
;;   GLOOP_TEXT=TEXT_FILE GLOOP_LABELS=OUT.lab festival -b hts_labels.scm
;; (festival -b loads its start-up files, which define the voices; a --script
;; run does not.) Everything festival does before its waveform (words,
;; phrasing, intonation, durations) runs as in its own synthesis; only the
;; waveform is left out.
(voice_cmu_us_slt_arctic_hts)
(set! hts_labels_out (fopen (getenv "GLOOP_LABELS") "w"))
(Parameter.set 'Synth_Method (lambda (utt) utt))
(set! tts_hooks
      (list utt.synth
            (lambda (utt)
              (mapcar (lambda (l) (format hts_labels_out "%s\n" l))
                      (hts_dump_feats_string_list utt hts_feats_list))
              utt)))
(tts_file (getenv "GLOOP_TEXT") nil)
(fclose hts_labels_out)
