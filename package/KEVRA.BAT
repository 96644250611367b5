@REM 文字探し (Kevra) - 選択範囲の文字と寸法値からキーワードを探します
REM #jww
REM #cd
REM #hf
REM #zc
REM #zw
REM #zz
REM #hc 文字を探す範囲を選択してください
REM #e
@echo off
kevra.exe
